#include "DocumentError.h"
#include "OfficeText.h"
#include "PackageXml.h"
#include "PlainText.h"
#include "ZipArchive.h"

#include <documents/DocumentText.h>

namespace platform::documents {

namespace {

const QString Damaged = QStringLiteral("The file is damaged or is not a Word document: ");

// Transitional and strict documents name the same elements in two namespaces.
bool isWord(QStringView ns)
{
    return ns == u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"
        || ns == u"http://purl.oclc.org/ooxml/wordprocessingml/main";
}

// The main document part, as the package relationships name it.
QString mainPart(ZipArchive &archive)
{
    QString part;
    parsePackageXml(archive, QStringLiteral("_rels/.rels"), Damaged, [&](const QXmlStreamReader &xml) {
        if (part.isEmpty() && xml.isStartElement() && xml.name() == u"Relationship"
            && xml.attributes().value(QLatin1String("Type")).endsWith(u"/officeDocument"))
            part = resolveMemberPath({}, xml.attributes().value(QLatin1String("Target")).toString());
    });
    if (part.isEmpty())
        throw DocumentError(Damaged + QStringLiteral("_rels/.rels names no main document."));
    return part;
}

// Walks the main part's tokens into lines.
class BodyWalker
{
public:
    explicit BodyWalker(PlainText &text)
        : m_text(text)
    {
    }

    void onToken(const QXmlStreamReader &xml)
    {
        if (xml.isStartElement())
            start(xml);
        else if (xml.isEndElement())
            end(xml);
        else if (xml.isCharacters() && m_inText && !m_skipped)
            m_text.append(xml.text());
    }

private:
    void start(const QXmlStreamReader &xml)
    {
        // An alternative's fallback repeats its choice (the same text box in an older form).
        if (m_skipped
            || (xml.name() == u"Fallback" && xml.namespaceUri().endsWith(u"/markup-compatibility/2006"))) {
            ++m_skipped;
            return;
        }
        if (!isWord(xml.namespaceUri()))
            return;
        const QStringView name = xml.name();
        if (name == u"p") {
            // A text box's paragraph inside a paragraph starts a line of its own.
            if (!m_text.lineIsEmpty())
                m_text.endLine();
        } else if (name == u"r") {
            ++m_inRun;
        } else if (name == u"t") {
            m_inText = true;
        } else if (m_inRun > 0) {
            // Tab stops and breaks in properties are not text; only those inside a run are.
            if (name == u"tab")
                m_text.append(u"\t");
            else if (name == u"br" || name == u"cr")
                m_text.append(u"\n");
            else if (name == u"noBreakHyphen")
                m_text.append(u"-");
        }
    }

    void end(const QXmlStreamReader &xml)
    {
        if (m_skipped) {
            --m_skipped;
            return;
        }
        if (!isWord(xml.namespaceUri()))
            return;
        const QStringView name = xml.name();
        if (name == u"p" && !m_text.lineIsEmpty())
            m_text.endLine();
        else if (name == u"r")
            --m_inRun;
        else if (name == u"t")
            m_inText = false;
    }

    PlainText &m_text;
    int m_skipped = 0;
    int m_inRun = 0;
    bool m_inText = false;
};

} // namespace

QString docxText(const QString &path, const DocumentLimits &limits)
{
    ZipArchive archive(path, limits);
    PlainText text(limits.textCharacters);
    BodyWalker walker(text);
    parsePackageXml(
        archive, mainPart(archive), Damaged, [&](const QXmlStreamReader &xml) { walker.onToken(xml); });
    return text.take();
}

} // namespace platform::documents
