/*
 * Converts between byte code pages and Qt strings with a pair of iconv descriptors per CodePage,
 * one for each direction, with UTF-16LE as the Unicode side. The constructor opens both, and
 * decode, decodeLossy and encode give nothing unless both opened. The conversion loops grow their
 * output as iconv asks for room. Separately, a mutex-guarded name holds the process-wide choice of
 * ANSI code page, which ansiCodePage looks up at each call.
 */
#include "CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace platform {
namespace {

const iconv_t noConverter = reinterpret_cast<iconv_t>(-1);

// Runs one whole conversion; false when any input cannot be converted.
bool convert(iconv_t cd, const char *in, size_t inSize, QByteArray &out)
{
    // Returns the descriptor to its initial state, since an earlier conversion may have stopped
    // halfway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(qsizetype(inSize * 2 + 16));
    char *inPtr = const_cast<char *>(in);
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inSize > 0) {
        if (iconv(cd, &inPtr, &inSize, &outPtr, &outLeft) != size_t(-1))
            break;
        // E2BIG only means the output is full: iconv has already moved both pointers past what it
        // converted, so the loop resumes there with more room.
        if (errno != E2BIG)
            return false;
        // resize may move the buffer, so the position is kept as an offset and outPtr is rebuilt
        // from it.
        const qsizetype used = outPtr - out.data();
        out.resize(out.size() * 2);
        outPtr = out.data() + used;
        outLeft = size_t(out.size() - used);
    }
    // A call without input writes out what the converter still holds back, so it must come before
    // the final trim.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return false;
    out.resize(outPtr - out.data());
    return true;
}

// Like convert, but a byte that cannot be converted becomes U+FFFD (UTF-16LE) and is skipped.
QByteArray convertLossy(iconv_t cd, const char *in, size_t inSize)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(qsizetype(inSize * 2 + 16), Qt::Uninitialized);
    char *inPtr = const_cast<char *>(in);
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const auto makeRoom = [&](size_t needed) {
        if (outLeft >= needed)
            return;
        const qsizetype used = outPtr - out.data();
        out.resize(std::max(out.size() * 2, used + qsizetype(needed)));
        outPtr = out.data() + used;
        outLeft = size_t(out.size() - used);
    };
    while (inSize > 0) {
        if (iconv(cd, &inPtr, &inSize, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            // Asking for more than is left forces growth even when some room remains: with 36
            // bytes, 34 of them used, the buffer becomes 72 and outLeft 38.
            makeRoom(outLeft + 16);
            continue;
        }
        // EILSEQ or EINVAL (a character cut off at the end): one replacement for one byte.
        makeRoom(2);
        *outPtr++ = char(0xFD);
        *outPtr++ = char(0xFF);
        outLeft -= 2;
        // iconv stops at the start of the bad sequence, so without this step the loop would never
        // end. Skipping just one byte keeps a good character behind it: FF 41 in GB18030 gives
        // U+FFFD, then A.
        ++inPtr;
        --inSize;
    }
    makeRoom(16);
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.resize(outPtr - out.data());
    return out;
}

std::mutex ansiMutex;
QByteArray ansiOverride;

} // namespace

struct CodePage::Private
{
    iconv_t toUnicode = noConverter;
    iconv_t fromUnicode = noConverter;
};

CodePage::CodePage(const QByteArray &name)
    : d(std::make_unique<Private>())
{
    // GB18030 reads every GBK byte sequence the same and also its four-byte ones, which GBK's
    // converter would turn into U+FFFD and digits.
    const bool gbk
        = name.compare("GBK", Qt::CaseInsensitive) == 0 || name.compare("CP936", Qt::CaseInsensitive) == 0;
    d->toUnicode = iconv_open("UTF-16LE", gbk ? "GB18030" : name.constData());
    // Encoding keeps the name as given: with GB18030 here, characters outside GBK would come out
    // as four-byte sequences instead of failing.
    d->fromUnicode = iconv_open(name.constData(), "UTF-16LE");
}

CodePage::~CodePage()
{
    // Either descriptor may have failed to open alone, and iconv_close must not get the failure
    // value.
    if (d->toUnicode != noConverter)
        iconv_close(d->toUnicode);
    if (d->fromUnicode != noConverter)
        iconv_close(d->fromUnicode);
}

bool CodePage::isValid() const
{
    return d->toUnicode != noConverter && d->fromUnicode != noConverter;
}

std::optional<QString> CodePage::decode(QByteArrayView bytes) const
{
    QByteArray utf16;
    if (!isValid() || !convert(d->toUnicode, bytes.data(), size_t(bytes.size()), utf16))
        return std::nullopt;
    // The size in bytes is halved to count UTF-16 units; a character outside the basic plane takes
    // two.
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

std::optional<QString> CodePage::decodeLossy(QByteArrayView bytes) const
{
    if (!isValid())
        return std::nullopt;
    const QByteArray utf16 = convertLossy(d->toUnicode, bytes.data(), size_t(bytes.size()));
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

std::optional<QByteArray> CodePage::encode(QStringView text) const
{
    QByteArray bytes;
    if (!isValid()
        || !convert(
            d->fromUnicode, reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * 2, bytes))
        return std::nullopt;
    return bytes;
}

QByteArray ansiCodePage()
{
    std::lock_guard lock(ansiMutex);
    // An override wins over the environment, and setting an empty one brings the environment or
    // GBK back.
    if (!ansiOverride.isEmpty())
        return ansiOverride;
    const QByteArray fromEnvironment = qgetenv("SPEAKDESK_ANSI_CODEPAGE");
    return fromEnvironment.isEmpty() ? QByteArray(gbkCodePage) : fromEnvironment;
}

void setAnsiCodePage(const QByteArray &name)
{
    std::lock_guard lock(ansiMutex);
    ansiOverride = name;
}

} // namespace platform
