/*
 * Reads an EPUB as a chain of lookups in one archive: the container names the package file, whose
 * manifest and spine give the pages in reading order. Each page is unpacked, turned into text by
 * htmlText and appended to one PlainText, so a single character limit is set for the whole book. A
 * broken link in the chain or a book without text ends in a DocumentError.
 */
#include "DocumentError.h"
#include "Extractors.h"
#include "HtmlText.h"
#include "PackageXml.h"
#include "PlainText.h"
#include "ZipArchive.h"

#include <QHash>

namespace platform::documents {

namespace {

const QString Damaged = QStringLiteral("The file is damaged or is not an EPUB book: ");

// Compares the local name only, so a prefixed tag such as opf:item matches too, whatever its
// namespace.
bool isElement(const QXmlStreamReader &xml, QStringView name)
{
    return xml.isStartElement() && xml.name() == name;
}

// The package file named by META-INF/container.xml.
QString packagePath(ZipArchive &archive)
{
    QString path;
    parsePackageXml(
        archive, QStringLiteral("META-INF/container.xml"), Damaged, [&](const QXmlStreamReader &xml) {
            // The first rootfile with a usable path wins; later ones are ignored.
            if (path.isEmpty() && isElement(xml, u"rootfile"))
                path = resolveMemberPath({}, xml.attributes().value(QLatin1String("full-path")).toString());
        });
    if (path.isEmpty())
        throw DocumentError(Damaged + QStringLiteral("META-INF/container.xml names no package file."));
    return path;
}

struct Item
{
    QString path;
    QString mediaType;
};

// The members of the spine, in reading order.
QList<Item> spine(ZipArchive &archive, const QString &package)
{
    QHash<QString, Item> manifest;
    // Ids are only collected while parsing and looked up afterwards, so an itemref may precede its
    // item.
    QStringList order;
    parsePackageXml(archive, package, Damaged, [&](const QXmlStreamReader &xml) {
        if (isElement(xml, u"item")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // An href is relative to the package file: "text/a.xhtml" in "OEBPS/book.opf" becomes
            // "OEBPS/text/a.xhtml". A repeated id replaces the earlier entry.
            manifest.insert(attributes.value(QLatin1String("id")).toString(),
                { resolveMemberPath(package, attributes.value(QLatin1String("href")).toString()),
                    attributes.value(QLatin1String("media-type")).toString() });
        } else if (isElement(xml, u"itemref")) {
            order.append(xml.attributes().value(QLatin1String("idref")).toString());
        }
    });
    QList<Item> items;
    for (const QString &id : order) {
        const auto item = manifest.constFind(id);
        if (item == manifest.cend())
            throw DocumentError(
                Damaged + QStringLiteral("the spine names \"%1\", which the manifest lacks.").arg(id));
        items.append(*item);
    }
    return items;
}

} // namespace

QString epubText(const QString &path, const DocumentLimits &limits)
{
    ZipArchive archive(path, limits);
    PlainText text(limits.textCharacters);
    for (const Item &item : spine(archive, packagePath(archive))) {
        // Pictures and other media in the spine have no text to read.
        if (item.mediaType != u"application/xhtml+xml" && item.mediaType != u"text/html")
            continue;
        // The markupBytes limit is passed for each page separately.
        text.appendPart(htmlText(archive.readAll(item.path, limits.markupBytes), limits));
    }
    QString result = text.take();
    // An empty box would look like a failure to open.
    if (result.isEmpty())
        throw DocumentError(QStringLiteral("The EPUB book holds no text to read."));
    return result;
}

} // namespace platform::documents
