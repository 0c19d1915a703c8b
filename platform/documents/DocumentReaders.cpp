#include "DocumentReaders.h"

#include "DocumentError.h"
#include "Extractors.h"
#include "HtmlText.h"
#include "PlainText.h"

#include <QFile>
#include <QFileInfo>
#include <documents/DocumentText.h>
#include <new>
#include <type_traits>

namespace platform::documents {

namespace {

QString htmlFileText(const QString &path, const DocumentLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError(file.errorString());
    if (file.size() > limits.markupBytes)
        throw DocumentError(
            QStringLiteral("The file is too large to show: %1 bytes, at most %2 bytes can be opened.")
                .arg(file.size())
                .arg(limits.markupBytes));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DocumentError(file.errorString());
    PlainText text(limits.textCharacters);
    text.append(htmlText(bytes));
    return text.take();
}

QString extract(DocumentType type, const QString &path, const DocumentLimits &limits)
{
    switch (type) {
    case DocumentType::Pdf:
        return pdfText(path, limits);
    case DocumentType::Epub:
        return epubText(path, limits);
    case DocumentType::Html:
        return htmlFileText(path, limits);
    case DocumentType::Docx:
        return docxText(path, limits);
    case DocumentType::Odt:
        return odtText(path, limits);
    }
    throw DocumentError(QStringLiteral("The file is not a PDF, EPUB, HTML, DOCX or ODT document."));
}

} // namespace

} // namespace platform::documents

extern "C" __attribute__((visibility("default"))) std::optional<QString> speakdeskDocumentText(
    platform::documents::DocumentType type, const QString &path, QString &error,
    const platform::DocumentLimits &limits)
{
    static_assert(std::is_same_v<decltype(&speakdeskDocumentText), platform::documents::ReadDocument>);
    try {
        return platform::documents::extract(type, path, limits);
    } catch (const platform::documents::DocumentError &failure) {
        error = failure.reason();
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Not enough memory to open the document (%1 bytes).")
                    .arg(QFileInfo(path).size());
    }
    return std::nullopt;
}
