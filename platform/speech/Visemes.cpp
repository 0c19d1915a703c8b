#include "Visemes.h"

#include <array>

namespace platform {

namespace {
struct VisemeEntry
{
    char16_t phoneme;
    int viseme;
};

// Keyed by the first letter of the phoneme; diphthongs follow their start except the three
// the platform gives shapes of their own.
constexpr std::array<VisemeEntry, 49> Table = { {
    { u'æ', 1 },
    { u'ə', 1 },
    { u'ʌ', 1 },
    { u'ɐ', 1 },
    { u'a', 2 },
    { u'ɑ', 2 },
    { u'ɒ', 3 },
    { u'ɔ', 3 },
    { u'ɛ', 4 },
    { u'e', 4 },
    { u'ʊ', 4 },
    { u'ɜ', 5 },
    { u'ɚ', 5 },
    { u'ɝ', 5 },
    { u'i', 6 },
    { u'ɪ', 6 },
    { u'j', 6 },
    { u'y', 6 },
    { u'ɨ', 6 },
    { u'u', 7 },
    { u'w', 7 },
    { u'ɯ', 7 },
    { u'o', 8 },
    { u'ɤ', 8 },
    { u'h', 12 },
    { u'x', 12 },
    { u'ɹ', 13 },
    { u'r', 13 },
    { u'ɻ', 13 },
    { u'l', 14 },
    { u's', 15 },
    { u'z', 15 },
    { u'ʃ', 16 },
    { u'ʒ', 16 },
    { u'ɕ', 16 },
    { u'ʂ', 16 },
    { u'ʐ', 16 },
    { u'ð', 17 },
    { u'f', 18 },
    { u'v', 18 },
    { u'd', 19 },
    { u't', 19 },
    { u'n', 19 },
    { u'θ', 19 },
    { u'k', 20 },
    { u'g', 20 },
    { u'ŋ', 20 },
    { u'p', 21 },
    { u'b', 21 },
} };
} // namespace

int visemeForPhoneme(const QString &ipa)
{
    // Stress and length marks come before or after the letter; the letter decides the shape.
    QString letters = ipa;
    letters.remove(u'ˈ').remove(u'ˌ').remove(u'ː');
    if (letters.startsWith(u"aʊ"))
        return 9;
    if (letters.startsWith(u"ɔɪ"))
        return 10;
    if (letters.startsWith(u"aɪ"))
        return 11;
    if (letters.startsWith(u"tʃ") || letters.startsWith(u"dʒ") || letters.startsWith(u"ts"))
        return 16;
    if (letters.isEmpty())
        return 0;
    const char16_t first = letters.at(0).unicode();
    if (first == u'm')
        return 21;
    if (first == u'ɡ')
        return 20;
    for (const VisemeEntry &entry : Table) {
        if (entry.phoneme == first)
            return entry.viseme;
    }
    return 0;
}

} // namespace platform
