/*
 * Serves as the readers module's entry point: the exported function passes the request to the
 * extractor for its type. Extractors return the text or throw DocumentError, and the entry turns
 * that into an empty result with error set, so callers deal with no such exception.
 */
#include "DocumentReaders.h"

#include "DocumentError.h"
#include "Extractors.h"
#include "HtmlText.h"
#include "PlainText.h"

#include <QFileInfo>
#include <ReadOnlyFile.h>
#include <documents/DocumentText.h>
#include <new>
#include <type_traits>

namespace platform::documents {

namespace {

QString htmlFileText(const QString &path, const DocumentLimits &limits)
{
    // Bounded by the bytes read, not by the size the file reports (a device says 0).
    ReadOnlyFile file(path);
    // A file that did not open leaves bytes empty and tooLarge() false, so the message below is
    // the one from opening.
    const std::optional<QByteArray> bytes = file.isOpen() ? file.readAll(limits.markupBytes) : std::nullopt;
    if (!bytes)
        throw DocumentError(file.tooLarge() ? file.tooLargeReason(limits.markupBytes) : file.errorString());
    PlainText text(limits.textCharacters);
    text.append(htmlText(*bytes, limits));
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
    // Every enumerator returns above; only a value outside the enum gets here.
    throw DocumentError(QStringLiteral("The file is not a PDF, EPUB, HTML, DOCX or ODT document."));
}

} // namespace

} // namespace platform::documents

// C linkage keeps the name unmangled and default visibility exports it, so QLibrary can resolve it
// by the string in ReadersEntry. Renaming one means renaming the other.
extern "C" __attribute__((visibility("default"))) std::optional<QString> speakdeskDocumentText(
    platform::documents::DocumentType type, const QString &path, QString &error,
    const platform::DocumentLimits &limits)
{
    // The loader casts the resolved address to ReadDocument unchecked; this stops the build if the
    // signature and that type drift apart.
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
