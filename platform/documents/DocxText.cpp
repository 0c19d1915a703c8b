#include "DocumentError.h"
#include "Extractors.h"
#include "PackageXml.h"
#include "ParagraphWalker.h"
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

class WordWalker : public ParagraphWalker
{
public:
    using ParagraphWalker::ParagraphWalker;

protected:
    // An alternative's fallback repeats its choice (the same text box in an older form).
    bool isSkipped(const QXmlStreamReader &xml) const override
    {
        return xml.name() == u"Fallback" && xml.namespaceUri().endsWith(u"/markup-compatibility/2006");
    }

    bool isParagraph(const QXmlStreamReader &xml) const override
    {
        return xml.name() == u"p" && isWord(xml.namespaceUri());
    }

    void start(const QXmlStreamReader &xml) override
    {
        if (!isWord(xml.namespaceUri()))
            return;
        const QStringView name = xml.name();
        if (name == u"r") {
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

    void end(const QXmlStreamReader &xml) override
    {
        if (!isWord(xml.namespaceUri()))
            return;
        if (xml.name() == u"r")
            --m_inRun;
        else if (xml.name() == u"t")
            m_inText = false;
    }

    // Deleted text and field codes are in elements of their own, not in w:t.
    void characters(QStringView text) override
    {
        if (m_inText)
            m_text.append(text);
    }

private:
    int m_inRun = 0;
    bool m_inText = false;
};

} // namespace

QString docxText(const QString &path, const DocumentLimits &limits)
{
    ZipArchive archive(path, limits);
    return WordWalker(limits.textCharacters).read(archive, mainPart(archive), Damaged);
}

} // namespace platform::documents
