#include "DocumentError.h"
#include "Extractors.h"
#include "HtmlText.h"
#include "PlainText.h"

#include <QFile>
#include <QFileInfo>
#include <documents/DocumentText.h>
#include <new>

namespace platform {

namespace {

using documents::DocumentError;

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
    documents::PlainText text(limits.textCharacters);
    text.append(documents::htmlText(bytes));
    return text.take();
}

using Extractor = QString (*)(const QString &, const DocumentLimits &);

struct Type
{
    QStringView suffix;
    Extractor extract;
};

constexpr Type Types[] = {
    { u"pdf", documents::pdfText },
    { u"epub", documents::epubText },
    { u"html", htmlFileText },
    { u"htm", htmlFileText },
    { u"docx", documents::docxText },
    { u"odt", documents::odtText },
};

const Type *typeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const Type &type : Types) {
        if (suffix.compare(type.suffix, Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

} // namespace

bool isDocumentFile(const QString &path)
{
    return typeOf(path) != nullptr;
}

std::optional<QString> extractDocumentText(const QString &path, QString &error, const DocumentLimits &limits)
{
    const Type *type = typeOf(path);
    if (!type) {
        error = QStringLiteral("The file is not a PDF, EPUB, HTML, DOCX or ODT document.");
        return std::nullopt;
    }
    // A file that cannot be read gets the system's own words, as a text file does.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    file.close();
    try {
        return type->extract(path, limits);
    } catch (const DocumentError &failure) {
        error = failure.reason();
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Not enough memory to open the document (%1 bytes).")
                    .arg(QFileInfo(path).size());
    }
    return std::nullopt;
}

} // namespace platform
