#pragma once

#include <QString>
#include <optional>

namespace platform {
struct DocumentLimits;
}

// The document readers live in a module of their own, loaded when the first document is opened:
// Poppler and the libraries it pulls in cost a program that never opens one a good part of its
// start-up.
namespace platform::documents {

enum class DocumentType { Pdf, Epub, Html, Docx, Odt };

// The module's file in the program folder, and its entry point.
inline constexpr char ReadersModule[] = "speakdesk-documents.so";
inline constexpr char ReadersEntry[] = "speakdeskDocumentText";

// The text of a readable document of the given type, or nothing with error set to one sentence.
using ReadDocument = std::optional<QString> (*)(
    DocumentType type, const QString &path, QString &error, const DocumentLimits &limits);

} // namespace platform::documents
