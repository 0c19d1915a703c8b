#include "Extractors.h"
#include "ParagraphWalker.h"
#include "ZipArchive.h"

#include <algorithm>
#include <documents/DocumentText.h>
#include <limits>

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

// The spaces a text:s stands for, at least one. A count past the text's limit (even past what
// qint64 holds) refuses the document as too large when it is added.
qint64 spaceCount(QStringView count)
{
    bool ok = false;
    const qint64 spaces = count.toLongLong(&ok);
    if (!ok && !count.isEmpty()
        && std::all_of(count.begin(), count.end(), [](QChar c) { return c.isDigit(); }))
        return std::numeric_limits<qint64>::max();
    return std::max<qint64>(1, spaces);
}

class OpenDocumentWalker : public ParagraphWalker
{
public:
    using ParagraphWalker::ParagraphWalker;

protected:
    // Notes, comments, the record of deleted text and the descriptions of pictures are not
    // part of the running text.
    bool isSkipped(const QXmlStreamReader &xml) const override
    {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        return (ns == TextNs && (name == u"note" || name == u"tracked-changes"))
            || (ns == OfficeNs && name == u"annotation") || ns == SvgNs;
    }

    bool isParagraph(const QXmlStreamReader &xml) const override
    {
        return xml.namespaceUri() == TextNs && (xml.name() == u"p" || xml.name() == u"h");
    }

    void start(const QXmlStreamReader &xml) override
    {
        if (xml.namespaceUri() != TextNs)
            return;
        const QStringView name = xml.name();
        if (name == u"s") {
            m_text.append(u' ', spaceCount(xml.attributes().value(TextNs, QLatin1String("c"))));
        } else if (name == u"tab") {
            m_text.append(u"\t");
        } else if (name == u"line-break") {
            m_text.append(u"\n");
        } else {
            return;
        }
        m_afterSpace = false;
    }

    // Runs of white space in a paragraph are one space, and none at its start; the spaces the
    // author typed are elements of their own.
    void characters(QStringView text) override
    {
        if (!inParagraph())
            return;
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

private:
    bool m_afterSpace = false;
};

} // namespace

QString odtText(const QString &path, const DocumentLimits &limits)
{
    ZipArchive archive(path, limits);
    return OpenDocumentWalker(limits.textCharacters).read(archive, QStringLiteral("content.xml"), Damaged);
}

} // namespace platform::documents
