#include "DocumentError.h"
#include "Extractors.h"
#include "PageLines.h"
#include "PlainText.h"

#include <QDeadlineTimer>
#include <documents/DocumentText.h>
#include <mutex>
#include <poppler/qt6/poppler-qt6.h>

namespace platform::documents {

namespace {

// Poppler reports what it repairs in a damaged file on the standard error; the one line the
// reader logs says enough.
void silencePoppler()
{
    static std::once_flag once;
    std::call_once(
        once, [] { Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, {}); });
}

// What Poppler asks while it reads a page's text: whether to give up.
struct PageWork
{
    const DocumentLimits &limits;
    QDeadlineTimer deadline;
};

bool givesUp(const QVariant &work)
{
    const PageWork &page = *static_cast<const PageWork *>(work.value<void *>());
    return page.limits.stop.stop_requested() || page.deadline.hasExpired();
}

// The page's lines in Poppler's reading order: a word without a next word ends its line. A page
// whose text takes longer than the limit (thousands of scattered glyphs) refuses the document.
QStringList pageLines(const Poppler::Page &page, int number, qint64 &characters, const DocumentLimits &limits)
{
    const PageWork work { limits, QDeadlineTimer(limits.pageMilliseconds) };
    const std::vector<std::unique_ptr<Poppler::TextBox>> words = page.textList(Poppler::Page::Rotate0,
        &givesUp, QVariant::fromValue(const_cast<void *>(static_cast<const void *>(&work))));
    checkStop(limits);
    if (work.deadline.hasExpired())
        throw DocumentError(
            QStringLiteral("Page %1 of the PDF document takes more than %2 seconds to read; it is refused.")
                .arg(number)
                .arg(limits.pageMilliseconds / 1000.0));
    const qint64 limit = limits.textCharacters;
    QStringList lines;
    QString line;
    for (const std::unique_ptr<Poppler::TextBox> &word : words) {
        line += word->text();
        if (word->nextWord()) {
            if (word->hasSpaceAfter())
                line += u' ';
            continue;
        }
        checkTextLength(characters, line.size() + 1, limit);
        characters += line.size() + 1;
        lines.append(std::exchange(line, {}));
    }
    return lines;
}

} // namespace

QString pdfText(const QString &path, const DocumentLimits &limits)
{
    silencePoppler();
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        throw DocumentError(QStringLiteral("The file is damaged or is not a PDF document."));
    if (document->isLocked())
        throw DocumentError(
            QStringLiteral("The PDF document is encrypted; it opens only with its password."));

    // The lines of all pages are needed to find the running ones; their length is checked as
    // they come, and the text built from them after.
    QList<QStringList> pages;
    qint64 characters = 0;
    for (int i = 0; i < document->numPages(); ++i) {
        checkStop(limits);
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        pages.append(page ? pageLines(*page, i + 1, characters, limits) : QStringList());
    }
    dropRunningLines(pages);
    PlainText text(limits.textCharacters);
    for (const QStringList &page : pages)
        text.appendPart(joinPageLines(page));
    QString result = text.take();
    if (result.isEmpty())
        throw DocumentError(
            QStringLiteral("The PDF document holds no text; its pages may be scanned images."));
    return result;
}

} // namespace platform::documents
