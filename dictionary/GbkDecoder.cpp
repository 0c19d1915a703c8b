/*
 * Turns XOR-scrambled GBK bytes into text through two lookup tables, one for single bytes and one
 * for byte pairs. The tables are filled from the platform's converter on first use; after that a
 * decode is one pass over the input. A zero table entry means undefined and makes the whole decode
 * fail, so callers never receive partial text.
 */
#include "GbkDecoder.h"

#include "CodePage.h"

#include <array>
#include <memory>

namespace dictionary {
namespace {

// 0 marks a byte or pair GBK does not define (NUL itself is ASCII and handled apart).
struct GbkTable
{
    std::array<char16_t, 256> single {};
    // Indexed by lead << 8 | trail, so the pair B0 A1 is found at 0xB0A1.
    std::array<char16_t, 65536> pairs {};

    GbkTable()
    {
        const platform::CodePage gbk(platform::gbkCodePage);
        for (int c = 0; c < 0x80; ++c)
            single[size_t(c)] = char16_t(c);
        for (int c = 0x80; c <= 0xFF; ++c) {
            const char byte = char(c);
            if (const auto text = gbk.decode(QByteArrayView(&byte, 1)); text && text->size() == 1)
                single[size_t(c)] = text->at(0).unicode();
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            // A whole row at a time; a row with gaps falls back to one pair at a time.
            QByteArray row;
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                row.append(char(lead)).append(char(trail));
            const auto text = gbk.decode(row);
            for (int trail = 0x40, i = 0; trail <= 0xFE; ++trail, ++i) {
                std::optional<QString> one;
                // A row is 191 pairs in 382 bytes, and its text is used only if it has exactly 191
                // units. With any other length, the characters after a gap would be stored under
                // the wrong pairs.
                if (text && text->size() == row.size() / 2)
                    one = text->mid(i, 1);
                else
                    one = gbk.decode(QByteArrayView(row.constData() + 2 * i, 2));
                if (one && one->size() == 1)
                    pairs[size_t(lead << 8 | trail)] = one->at(0).unicode();
            }
        }
    }
};

const GbkTable &table()
{
    // The language guarantees a single initialisation even when several threads make the first
    // call together.
    static const auto instance = std::make_unique<GbkTable>();
    return *instance;
}

} // namespace

std::optional<QString> decodeGbk(const std::uint8_t *bytes, qsizetype size, std::uint8_t key)
{
    const GbkTable &gbk = table();
    // No byte yields more than one UTF-16 unit, so size units are enough. The bytes 61 B0 A1 start
    // with room for 3 and are cut to 2 at the end.
    QString text(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const std::uint8_t byte = bytes[i] ^ key;
        char16_t c = gbk.single[byte];
        // The ++i consumes the trail byte too. A lead byte in last position has no partner, so c
        // stays 0 and the decode fails below.
        if (c == 0 && byte >= 0x81 && byte <= 0xFE && i + 1 < size)
            c = gbk.pairs[size_t(byte << 8 | std::uint8_t(bytes[++i] ^ key))];
        // A decoded NUL is legitimately 0, so byte is checked as well to tell it from an undefined
        // entry.
        if (c == 0 && byte != 0)
            return std::nullopt;
        out[length++] = c;
    }
    text.truncate(length);
    return text;
}

} // namespace dictionary
