#pragma once

#include <QString>
#include <QXmlStreamReader>
#include <functional>

namespace platform::documents {

class ZipArchive;

// Parses one XML member of an archive as it is unpacked, handing every token to onToken.
// QXmlStreamReader fetches nothing from outside; a document type declaration, which the
// packages we read never carry, is refused so that no entity of any kind is expanded.
// A member that is not well-formed XML ends the extraction with damagedPrefix and the reason.
void parsePackageXml(ZipArchive &archive, const QString &member, const QString &damagedPrefix,
    const std::function<void(const QXmlStreamReader &)> &onToken);

// A member path relative to the folder of another member ("" for the archive's root), with
// percent-escapes decoded, "." and ".." resolved.
QString resolveMemberPath(const QString &baseMember, const QString &reference);

} // namespace platform::documents
