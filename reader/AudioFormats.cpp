/*
 * Builds a format's name from its list position, four variants per rate.
 */
#include "AudioFormats.h"

#include <array>

namespace reader {

QString audioFormatName(int position)
{
    static constexpr std::array<int, 9> rates { 8, 11, 12, 16, 22, 24, 32, 44, 48 };
    static constexpr std::array<const char *, 4> variants { "8BitMono", "8BitStereo", "16BitMono",
        "16BitStereo" };
    // Position 18 gives rate 18 / 4 = 4 (22) and variant 18 % 4 = 2 (16BitMono).
    return QStringLiteral("SAFT%1kHz%2")
        .arg(rates.at(std::size_t(position / 4)))
        .arg(QLatin1String(variants.at(std::size_t(position % 4))));
}

} // namespace reader
