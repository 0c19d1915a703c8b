#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

namespace platform {

// Conversion between Unicode text and one byte code page (GBK, the ANSI code page, ...),
// through iconv. Conversions are strict: bytes or characters the code page cannot hold
// give no result rather than a guess. Not thread-safe; keep one instance per thread.
class CodePage
{
public:
    explicit CodePage(const QByteArray &name);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    bool isValid() const;
    std::optional<QString> decode(QByteArrayView bytes) const;
    // Decodes as much as can be: every byte that starts no character of the code page becomes
    // U+FFFD and decoding goes on after it. Empty when the code page itself is unavailable.
    std::optional<QString> decodeLossy(QByteArrayView bytes) const;
    std::optional<QByteArray> encode(QStringView text) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The dictionary file's code page, code page 936.
inline constexpr const char *gbkCodePage = "GBK";

// The code page text files are read in, "the system's ANSI code page": GBK unless changed by
// setAnsiCodePage or the SPEAKDESK_ANSI_CODEPAGE environment variable (an iconv name).
QByteArray ansiCodePage();
void setAnsiCodePage(const QByteArray &name);

} // namespace platform
