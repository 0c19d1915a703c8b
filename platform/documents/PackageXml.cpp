#include "PackageXml.h"

#include "DocumentError.h"
#include "ZipArchive.h"

#include <QDir>
#include <QUrl>

namespace platform::documents {

namespace {

// Hands on every complete token up to the end of the document; returns where the data so far
// ends, or at the end of the document.
void drain(QXmlStreamReader &xml, const QString &member, const QString &damagedPrefix,
    const std::function<void(const QXmlStreamReader &)> &onToken)
{
    while (xml.tokenType() != QXmlStreamReader::EndDocument) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Invalid:
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return;
            throw DocumentError(damagedPrefix
                + QStringLiteral("\"%1\" line %2: %3")
                      .arg(member)
                      .arg(xml.lineNumber())
                      .arg(xml.errorString()));
        case QXmlStreamReader::DTD:
            throw DocumentError(damagedPrefix
                + QStringLiteral("\"%1\" declares a document type, which is not allowed.").arg(member));
        default:
            onToken(xml);
        }
    }
}

} // namespace

void parsePackageXml(ZipArchive &archive, const QString &member, const QString &damagedPrefix,
    const std::function<void(const QXmlStreamReader &)> &onToken)
{
    QXmlStreamReader xml;
    // The reader keeps a token until it ends, in UTF-16: one endless run of text would cost twice
    // the bytes the archive may unpack to. Chunks in which no token ends all belong to one token,
    // so it is refused at most one chunk after it passes the bound.
    const qint64 largest = archive.limits().markupBytes;
    qint64 unfinished = 0;
    archive.read(member, [&](QByteArrayView chunk) {
        xml.addData(chunk.toByteArray());
        bool ended = false;
        drain(xml, member, damagedPrefix, [&](const QXmlStreamReader &token) {
            ended = true;
            onToken(token);
        });
        unfinished = ended ? 0 : unfinished + chunk.size();
        if (unfinished > largest)
            throw DocumentError(
                QStringLiteral("\"%1\" holds one piece of text or markup of more than %2 bytes; it is refused.")
                    .arg(member)
                    .arg(largest));
    });
    if (xml.tokenType() != QXmlStreamReader::EndDocument) {
        throw DocumentError(
            damagedPrefix + QStringLiteral("\"%1\" ends before its XML is complete.").arg(member));
    }
}

QString resolveMemberPath(const QString &baseMember, const QString &reference)
{
    const qsizetype slash = baseMember.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : baseMember.left(slash + 1);
    const QString relative = QUrl::fromPercentEncoding(reference.toUtf8());
    const QString path = relative.startsWith(u'/') ? relative.mid(1) : folder + relative;
    return QDir::cleanPath(path);
}

} // namespace platform::documents
