#pragma once

#include "PlainText.h"

#include <QXmlStreamReader>

namespace platform::documents {

class ZipArchive;

// Turns the XML body of a package (DOCX, ODT) into lines: one per non-empty paragraph, a
// paragraph inside a paragraph (a text box) on a line of its own, the content of skipped
// elements left out. Each format says which elements are which.
class ParagraphWalker
{
public:
    explicit ParagraphWalker(qint64 limit)
        : m_text(limit)
    {
    }
    virtual ~ParagraphWalker() = default;

    // The lines of one XML member of the archive.
    QString read(ZipArchive &archive, const QString &member, const QString &damagedPrefix);

protected:
    // An element whose content is not part of the running text.
    virtual bool isSkipped(const QXmlStreamReader &xml) const = 0;
    virtual bool isParagraph(const QXmlStreamReader &xml) const = 0;
    // The other elements and the character data outside skipped elements.
    virtual void start(const QXmlStreamReader &xml) = 0;
    virtual void end(const QXmlStreamReader &) { }
    virtual void characters(QStringView text) = 0;

    bool inParagraph() const { return m_paragraphs > 0; }

    PlainText m_text;

private:
    void onToken(const QXmlStreamReader &xml);

    int m_skipped = 0;
    int m_paragraphs = 0;
};

} // namespace platform::documents
