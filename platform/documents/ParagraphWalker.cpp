/*
 * Drives the format hooks from the token stream, keeping line ends, paragraph depth and skipped
 * depth in one place.
 */
#include "ParagraphWalker.h"

#include "PackageXml.h"

namespace platform::documents {

QString ParagraphWalker::read(ZipArchive &archive, const QString &member, const QString &damagedPrefix)
{
    parsePackageXml(archive, member, damagedPrefix, [this](const QXmlStreamReader &xml) { onToken(xml); });
    return m_text.take();
}

void ParagraphWalker::onToken(const QXmlStreamReader &xml)
{
    if (xml.isStartElement()) {
        // Inside a skipped element every start tag counts, so its own end tag brings the depth
        // back to zero: with one child, 1, 2, 1, 0.
        if (m_skipped || isSkipped(xml)) {
            ++m_skipped;
        } else if (isParagraph(xml)) {
            // Ends the outer paragraph's unfinished line before a nested one begins.
            if (!m_text.lineIsEmpty())
                m_text.endLine();
            ++m_paragraphs;
        } else {
            start(xml);
        }
    } else if (xml.isEndElement()) {
        if (m_skipped) {
            --m_skipped;
        } else if (isParagraph(xml)) {
            --m_paragraphs;
            if (!m_text.lineIsEmpty())
                m_text.endLine();
        } else {
            end(xml);
        }
    } else if (xml.isCharacters() && !m_skipped) {
        characters(xml.text());
    }
}

} // namespace platform::documents
