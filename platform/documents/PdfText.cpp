#include "DocumentError.h"
#include "Extractors.h"
#include "PageLines.h"
#include "PlainText.h"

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

// The page's lines in Poppler's reading order: a word without a next word ends its line.
QStringList pageLines(const Poppler::Page &page, qint64 &characters, qint64 limit)
{
    QStringList lines;
    QString line;
    for (const std::unique_ptr<Poppler::TextBox> &word : page.textList()) {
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
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        pages.append(page ? pageLines(*page, characters, limits.textCharacters) : QStringList());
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
