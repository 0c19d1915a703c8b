#include "OfficeText.h"
#include "PackageXml.h"
#include "PlainText.h"
#include "ZipArchive.h"

#include <documents/DocumentText.h>

namespace platform::documents {

namespace {

const QString Damaged = QStringLiteral("The file is damaged or is not an OpenDocument text: ");
constexpr QLatin1String TextNs("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
constexpr QLatin1String OfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
constexpr QLatin1String SvgNs("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Walks content.xml's tokens into lines.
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
        else if (xml.isCharacters() && m_paragraphs > 0 && !m_skipped)
            characters(xml.text());
    }

private:
    // Notes, comments, the record of deleted text and the descriptions of pictures are not
    // part of the running text.
    static bool isSkipped(const QXmlStreamReader &xml)
    {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        return (ns == TextNs && (name == u"note" || name == u"tracked-changes"))
            || (ns == OfficeNs && name == u"annotation") || ns == SvgNs;
    }

    void start(const QXmlStreamReader &xml)
    {
        if (m_skipped || isSkipped(xml)) {
            ++m_skipped;
            return;
        }
        if (xml.namespaceUri() != TextNs)
            return;
        const QStringView name = xml.name();
        if (name == u"p" || name == u"h") {
            // A text box's paragraph inside a paragraph starts a line of its own.
            if (!m_text.lineIsEmpty())
                m_text.endLine();
            ++m_paragraphs;
            m_afterSpace = false;
        } else if (name == u"s") {
            const QStringView count = xml.attributes().value(TextNs, QLatin1String("c"));
            m_text.append(u' ', count.isEmpty() ? 1 : std::max(1LL, count.toLongLong()));
            m_afterSpace = false;
        } else if (name == u"tab") {
            m_text.append(u"\t");
            m_afterSpace = false;
        } else if (name == u"line-break") {
            m_text.append(u"\n");
            m_afterSpace = false;
        }
    }

    void end(const QXmlStreamReader &xml)
    {
        if (m_skipped) {
            --m_skipped;
            return;
        }
        if (xml.namespaceUri() == TextNs && (xml.name() == u"p" || xml.name() == u"h")) {
            --m_paragraphs;
            if (!m_text.lineIsEmpty())
                m_text.endLine();
        }
    }

    // Runs of white space in a paragraph are one space, and none at its start; the spaces the
    // author typed are elements of their own.
    void characters(QStringView text)
    {
        QString collapsed;
        collapsed.reserve(text.size());
        for (const QChar c : text) {
            if (!isXmlSpace(c)) {
                collapsed += c;
                m_afterSpace = false;
            } else if (!m_afterSpace && !(collapsed.isEmpty() && m_text.lineIsEmpty())) {
                collapsed += u' ';
                m_afterSpace = true;
            }
        }
        m_text.append(collapsed);
    }

    PlainText &m_text;
    int m_skipped = 0;
    int m_paragraphs = 0;
    bool m_afterSpace = false;
};

} // namespace

QString odtText(const QString &path, const DocumentLimits &limits)
{
    ZipArchive archive(path, limits);
    PlainText text(limits.textCharacters);
    BodyWalker walker(text);
    parsePackageXml(archive, QStringLiteral("content.xml"), Damaged,
        [&](const QXmlStreamReader &xml) { walker.onToken(xml); });
    return text.take();
}

} // namespace platform::documents
