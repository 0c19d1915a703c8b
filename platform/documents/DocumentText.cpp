#include "DocumentReaders.h"

#include <ProgramFolder.h>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <ReadOnlyFile.h>
#include <documents/DocumentText.h>

namespace platform {

namespace {

using documents::DocumentType;

struct Type
{
    QStringView suffix;
    DocumentType type;
};

constexpr Type Types[] = {
    { u"pdf", DocumentType::Pdf },
    { u"epub", DocumentType::Epub },
    { u"html", DocumentType::Html },
    { u"htm", DocumentType::Html },
    { u"docx", DocumentType::Docx },
    { u"odt", DocumentType::Odt },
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

struct Readers
{
    documents::ReadDocument read = nullptr;
    QString error;
};

// Loaded once, by whichever thread opens the first document; the module stays loaded.
const Readers &readers()
{
    static const Readers loaded = [] {
        Readers readers;
        QLibrary module(QDir(programFolder()).filePath(QLatin1String(documents::ReadersModule)));
        readers.read = reinterpret_cast<documents::ReadDocument>(module.resolve(documents::ReadersEntry));
        if (!readers.read)
            readers.error
                = QStringLiteral("The document readers cannot be loaded: %1").arg(module.errorString());
        return readers;
    }();
    return loaded;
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
    // A file that cannot be read gets the system's own words, as a text file does. Opened
    // without waiting: a FIFO, a device or a folder is refused here, before any reader sees it.
    if (const ReadOnlyFile file(path); !file.isOpen()) {
        error = file.errorString();
        return std::nullopt;
    }
    if (!readers().read) {
        error = readers().error;
        return std::nullopt;
    }
    return readers().read(type->type, path, error, limits);
}

} // namespace platform
