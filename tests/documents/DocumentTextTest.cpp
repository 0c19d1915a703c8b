/*
 * Checks the text that platform::extractDocumentText takes from PDF, HTML, EPUB, Word and
 * OpenDocument files, and the reasons it gives when it refuses one. Fixture builders make a
 * document's bytes, the test class writes them under a temporary folder, and a Case pairs the
 * resulting path with the text expected. expectTexts then extracts and compares; a refusal is
 * folded into the same string behind "error: ", so both outcomes go through one comparison. A test
 * that needs other limits passes its own DocumentLimits; the rest run with the defaults.
 */
#include "Fifo.h"
#include "Packages.h"
#include "PdfWriter.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <documents/DocumentText.h>
#include <gtest/gtest.h>

using fixtures::PdfLine;
using fixtures::PdfPage;
using fixtures::ZipMember;
using platform::DocumentLimits;

namespace {

// Lines down a page from the top, 15 points apart, at the left margin.
PdfPage linesAt(double top, const QStringList &lines, double left = 72)
{
    PdfPage page;
    for (qsizetype i = 0; i < lines.size(); ++i)
        page.lines.append({ QPointF(left, top + 15 * double(i)), lines[i] });
    return page;
}

// Takes the lines of the right-hand page and nothing else from it, so the left page's other
// contents stay. The lines follow the order of the operands, not their heights.
PdfPage operator+(PdfPage page, const PdfPage &more)
{
    page.lines += more.lines;
    return page;
}

// Works on its own copy of the list and keeps the member's place and its other settings, such as
// deflated and statedSize. A name that is not there changes nothing and raises no failure, so it
// must match the fixture's exactly.
QList<ZipMember> replaced(QList<ZipMember> members, const QString &name, const QByteArray &data)
{
    for (ZipMember &member : members) {
        if (member.name == name)
            member.data = data;
    }
    return members;
}

QList<ZipMember> without(QList<ZipMember> members, const QString &name)
{
    members.removeIf([&](const ZipMember &member) { return member.name == name; });
    return members;
}

QByteArray documentXml(const QList<ZipMember> &members)
{
    for (const ZipMember &member : members) {
        if (member.name == u"word/document.xml")
            return member.data;
    }
    return {};
}

// GoogleTest makes a new object for each test, so each has a folder of its own, removed with its
// contents when the test ends. File names need to differ only within one test.
class DocumentText : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString write(const char *name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(fixtures::writeFile(path, bytes)) << name;
        return path;
    }

    QString writeZip(const char *name, const QList<ZipMember> &members) const
    {
        return write(name, fixtures::zipArchive(members));
    }

    QString writePdf(const char *name, const QList<PdfPage> &pages) const
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(fixtures::writePdf(path, pages)) << name;
        return path;
    }

    // The text, or the error after "error: ".
    static QString extract(const QString &path, const DocumentLimits &limits = {})
    {
        QString error;
        const std::optional<QString> text = platform::extractDocumentText(path, error, limits);
        // The extractor gives either a text and an empty error, or no text and a reason. A text
        // with an error beside it, or a failure without a reason, fails here.
        EXPECT_EQ(text.has_value(), error.isEmpty()) << error.toStdString();
        return text ? *text : QStringLiteral("error: ") + error;
    }

    QTemporaryDir folder;
};

struct Case
{
    QString path;
    QString text;
};

void expectTexts(const QList<Case> &cases, const DocumentLimits &limits = {})
{
    // The cases arrive with their files already written, as the caller's list is built before the
    // call. A mismatch does not stop the loop, and the trace names the file it came from.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        const std::optional<QString> text = platform::extractDocumentText(c.path, error, limits);
        // error is filled by the extraction above, before this line joins it to the prefix. Both
        // sides are compared as UTF-8, which GoogleTest can print.
        EXPECT_EQ(text.value_or(QStringLiteral("error: ") + error).toStdString(), c.text.toStdString());
    }
}

TEST_F(DocumentText, PdfGivesItsLinesInReadingOrderPageByPage)
{
    const QList<PdfPage> runningLines = {
        linesAt(60, { QStringLiteral("The Book Title"), QStringLiteral("Opening words.") })
            + linesAt(785, { QStringLiteral("© 2024 Speakdesk"), QStringLiteral("Page 1 of 4") }),
        linesAt(40, { QStringLiteral("The Book · Chapter One"), QStringLiteral("The second page speaks.") })
            + linesAt(785, { QStringLiteral("© 2024 Speakdesk"), QStringLiteral("Page 2 of 4") }),
        linesAt(40, { QStringLiteral("The Book · Chapter One"), QStringLiteral("A third page follows.") })
            + linesAt(785, { QStringLiteral("© 2024 Speakdesk"), QStringLiteral("Page 3 of 4") }),
        linesAt(40, { QStringLiteral("The Book · Chapter One"), QStringLiteral("The last page ends it.") })
            + linesAt(785, { QStringLiteral("© 2024 Speakdesk"), QStringLiteral("Page 4 of 4") }),
    };
    // First and last lines that change from page to page, numbers that do not count the pages.
    const QList<PdfPage> changingLines = {
        linesAt(40, { QStringLiteral("Chapter 1 begins"), QStringLiteral("Body one.") })
            + linesAt(800, { QStringLiteral("7") }),
        linesAt(40, { QStringLiteral("Then chapter 2"), QStringLiteral("Body two.") })
            + linesAt(800, { QStringLiteral("3") }),
        linesAt(40, { QStringLiteral("And chapter 3"), QStringLiteral("Body three.") })
            + linesAt(800, { QStringLiteral("9") }),
    };
    // Lines of a page are joined by one line end, pages by a blank line. In hyphens.pdf a hyphen
    // at the end of a line is dropped when lower-case letters stand on both sides, so "sen-" and
    // "tence" give "sentence"; it stays after a space, before the capital of "Letter" and before
    // the digits 42. U+2010 is treated like the plain hyphen. In columns.pdf both columns start at
    // height 100, at 72 and 330 from the left, so reading straight across would mix them line by
    // line.
    expectTexts({
        { writePdf("pages.pdf",
              { linesAt(100, { QStringLiteral("First page, first line."), QStringLiteral("Second line.") }),
                  linesAt(100, { QStringLiteral("Second page.") }) }),
            QStringLiteral("First page, first line.\nSecond line.\n\nSecond page.") },
        { writePdf("hyphens.pdf",
              { linesAt(100,
                  { QStringLiteral("The reader speaks every sen-"),
                      QStringLiteral("tence aloud, but a dash -"),
                      QStringLiteral("stays, and so does a Capital-"), QStringLiteral("Letter or x-"),
                      QStringLiteral("42 after it; a typeset hy\u2010"),
                      QStringLiteral("phen is joined too.") }) }),
            QStringLiteral(
                "The reader speaks every sentence aloud, but a dash -\nstays, and so does a Capital-\n"
                "Letter or x-\n42 after it; a typeset hyphen is joined too.") },
        { writePdf("running.pdf", runningLines),
            QStringLiteral(
                "The Book Title\nOpening words.\n\nThe second page speaks.\n\nA third page follows.\n\n"
                "The last page ends it.") },
        { writePdf("changing.pdf", changingLines),
            QStringLiteral("Chapter 1 begins\nBody one.\n7\n\nThen chapter 2\nBody two.\n3\n\n"
                           "And chapter 3\nBody three.\n9") },
        // Two pages are too few to tell a running head from text.
        { writePdf("two.pdf",
              { linesAt(40, { QStringLiteral("Running head"), QStringLiteral("One.") }),
                  linesAt(40, { QStringLiteral("Running head"), QStringLiteral("Two.") }) }),
            QStringLiteral("Running head\nOne.\n\nRunning head\nTwo.") },
        { writePdf("columns.pdf",
              { linesAt(100,
                    { QStringLiteral("The left column starts"), QStringLiteral("here and goes on"),
                        QStringLiteral("down to its end.") })
                  + linesAt(100,
                      { QStringLiteral("The right column comes"), QStringLiteral("after the left one"),
                          QStringLiteral("in reading order.") },
                      330) }),
            QStringLiteral("The left column starts\nhere and goes on\ndown to its end.\n"
                           "The right column comes\nafter the left one\nin reading order.") },
        { writePdf("chinese.pdf", { linesAt(100, { QStringLiteral("朗读精灵读出中文的文本。") }) }),
            QStringLiteral("朗读精灵读出中文的文本。") },
    });
}

// The whole text is compared, so a title, a style rule or a script that came through would show.
// The same two characters arrive as GBK bytes with and without a declaration and as UTF-8 bytes
// without one: when the page does not say, its encoding has to be told from the bytes. Each table
// cell and list item comes on a line of its own, and a picture leaves no mark in the text.
TEST_F(DocumentText, HtmlGivesBlocksAsLinesWithoutScriptsStylesOrLinkedFiles)
{
    const QString styleSheet = folder.filePath(QStringLiteral("style.css"));
    ASSERT_TRUE(fixtures::writeFile(styleSheet, "p { white-space: pre }"));
    // Qt's document model keeps an empty block after a table.
    expectTexts({
        { write("page.html",
              "<html><head><title>Title</title><style>p { color: red }</style>"
              "<script>var hidden = '<p>script</p>';</script></head><body>"
              "<h1>Heading</h1><p>One &amp; two &lt;three&gt; &eacute;&#x4E2D;&#25991;&nbsp;text</p>"
              "<script>document.write('no')</script><ul><li>first</li><li>second</li></ul>"
              "<table><tr><td>cell 1</td><td>cell 2</td></tr></table><p>line<br>break</p>"
              "<p><img src=\"picture.png\">after the picture</p></body></html>"),
            QStringLiteral(
                "Heading\nOne & two <three> é中文 text\nfirst\nsecond\ncell 1\ncell 2\n\nline\nbreak\n"
                "after the picture") },
        { write("declared-gbk.htm",
              "<html><head><meta charset=\"gbk\"></head><body><p>\xD6\xD0\xCE\xC4</p></body></html>"),
            QStringLiteral("中文") },
        { write("undeclared-gbk.html", "<p>\xD6\xD0\xCE\xC4</p>"), QStringLiteral("中文") },
        { write("undeclared-utf8.html", "<p>\xE4\xB8\xAD\xE6\x96\x87</p>"), QStringLiteral("中文") },
        // Were the style sheet read, its spaces would stay.
        { write("linked.html",
              "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"file://" + styleSheet.toUtf8()
                  + "\"></head><body><p>a   b</p></body></html>"),
            QStringLiteral("a b") },
        { write("UPPER.HTM", "<p>Upper case ending</p>"), QStringLiteral("Upper case ending") },
    });
}

TEST_F(DocumentText, EpubGivesItsPagesInSpineOrder)
{
    const QList<ZipMember> simple
        = fixtures::epubMembers({ "<h1>Chapter 1</h1><p>First paragraph.</p>", "<p>Second &amp; last.</p>" });
    // The package in a folder of its own, pages in another, listed in one order and read in
    // another; a picture and a page without text in the spine.
    const QList<ZipMember> reordered = {
        { QStringLiteral("mimetype"), "application/epub+zip", false },
        { QStringLiteral("META-INF/container.xml"),
            "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" version=\"1.0\"><rootfiles>"
            "<rootfile full-path=\"OPS/package.opf\" media-type=\"application/oebps-package+xml\"/>"
            "</rootfiles></container>" },
        { QStringLiteral("OPS/Text/chapter two.xhtml"), fixtures::xhtmlPage("<p>Two.</p>") },
        { QStringLiteral("OPS/Text/one.xhtml"), fixtures::xhtmlPage("<p>One.</p>") },
        { QStringLiteral("OPS/empty.xhtml"), fixtures::xhtmlPage("<div><img src=\"cover.png\"/></div>") },
        { QStringLiteral("OPS/Images/cover.svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>No</text></svg>" },
        { QStringLiteral("OPS/package.opf"),
            "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><manifest>"
            "<item id=\"b\" href=\"Text/chapter%20two.xhtml\" media-type=\"application/xhtml+xml\"/>"
            "<item id=\"a\" href=\"./Text/../Text/one.xhtml\" media-type=\"application/xhtml+xml\"/>"
            "<item id=\"cover\" href=\"Images/cover.svg\" media-type=\"image/svg+xml\"/>"
            "<item id=\"empty\" href=\"empty.xhtml\" media-type=\"application/xhtml+xml\"/>"
            "</manifest><spine><itemref idref=\"cover\"/><itemref idref=\"empty\"/><itemref idref=\"a\"/>"
            "<itemref idref=\"b\"/></spine></package>" },
    };
    // In reordered.epub page Two comes first both in the archive and in the manifest, but the
    // spine names a before b, so One is read first. To find the pages, the reader must follow
    // container.xml to OPS/package.opf, take each href from that folder, decode %20 to a space and
    // resolve ./Text/../Text/one.xhtml to OPS/Text/one.xhtml. The picture and the page without
    // text add no blank lines at the start.
    expectTexts({
        { writeZip("simple.epub", simple), QStringLiteral("Chapter 1\nFirst paragraph.\n\nSecond & last.") },
        { writeZip("reordered.epub", reordered), QStringLiteral("One.\n\nTwo.") },
    });
}

TEST_F(DocumentText, WordDocumentGivesParagraphsAndHeadingsAsLines)
{
    // In paragraphs.docx the w:tab inside w:tabs defines a tab stop and gives no character; the
    // one in a run gives a tab. w:br gives a line end, w:noBreakHyphen a plain hyphen, and the
    // empty paragraph no line. In tables.docx deleted text and the field code PAGE stay out while
    // inserted text stays in. renamed.docx still has its word/document.xml, but without the word
    // Found, so a reader that went there instead of following the relationship to /main/body.xml
    // would miss the text.
    expectTexts({
        { writeZip("paragraphs.docx",
              fixtures::docxMembers(
                  "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/>"
                  "</w:tabs></w:pPr><w:r><w:t>Heading</w:t></w:r></w:p>"
                  "<w:p><w:r><w:t xml:space=\"preserve\">Split </w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
                  "<w:t>run</w:t></w:r><w:r><w:tab/><w:t>tabbed</w:t><w:br/><w:t>broken</w:t>"
                  "<w:noBreakHyphen/><w:t>word &amp; "
                  "中文</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>Last</w:t></w:r></w:p>")),
            QStringLiteral("Heading\nSplit run\ttabbed\nbroken-word & 中文\nLast") },
        { writeZip("tables.docx",
              fixtures::docxMembers(
                  "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell 1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
                  "<w:t>cell 2</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:del><w:r><w:delText>gone"
                  "</w:delText></w:r></w:del><w:ins><w:r><w:t>kept</w:t></w:r></w:ins><w:r><w:instrText>"
                  " PAGE </w:instrText></w:r></w:p>")),
            QStringLiteral("cell 1\ncell 2\nkept") },
        // A text box comes once, from its alternative's choice, on a line of its own.
        { writeZip("textbox.docx",
              fixtures::docxMembers(
                  "<w:p><w:r><w:t>Before</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">"
                  "<w:drawing><w:txbxContent><w:p><w:r><w:t>In the box</w:t></w:r></w:p></w:txbxContent>"
                  "</w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent><w:p><w:r><w:t>In the box"
                  "</w:t></w:r></w:p></w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r>"
                  "<w:r><w:t>after</w:t></w:r></w:p>")),
            QStringLiteral("Before\nIn the box\nafter") },
        // The main part is where the relationships say.
        { writeZip("renamed.docx",
              replaced(fixtures::docxMembers({}), QStringLiteral("_rels/.rels"),
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/officeDocument\" Target=\"/main/body.xml\"/></Relationships>")
                  + QList<ZipMember> { { QStringLiteral("main/body.xml"),
                      documentXml(fixtures::docxMembers("<w:p><w:r><w:t>Found</w:t></w:r></w:p>")) } }),
            QStringLiteral("Found") },
    });
}

TEST_F(DocumentText, OpenDocumentTextGivesParagraphsAndHeadingsAsLines)
{
    // text:s stands for as many spaces as its count, or one without a count: three before
    // "spaced", one before "once". Spaces and line ends typed in the XML itself shrink to one and
    // vanish at the start of a paragraph, so the pretty-printed paragraph comes out as one line.
    // In notes.odt tracked deletions, the footnote with its number, the comment and the picture's
    // description stay out; the text box comes on its own line, before the caption.
    expectTexts({
        { writeZip("paragraphs.odt",
              fixtures::odtMembers(
                  "<text:h text:outline-level=\"1\">Heading</text:h><text:p>Some "
                  "<text:span>styled</text:span>"
                  " text<text:s text:c=\"3\"/>spaced<text:s/>once<text:tab/>tabbed<text:line-break/>broken"
                  "</text:p><text:p/><text:p>\n    Pretty   printed\n    text &amp; 中文</text:p>")),
            QStringLiteral(
                "Heading\nSome styled text   spaced once\ttabbed\nbroken\nPretty printed text & 中文") },
        { writeZip("notes.odt",
              fixtures::odtMembers(
                  "<text:tracked-changes><text:changed-region><text:deletion><text:p>Deleted</text:p>"
                  "</text:deletion></text:changed-region></text:tracked-changes>"
                  "<text:list><text:list-item><text:p>Item one<text:note text:note-class=\"footnote\">"
                  "<text:note-citation>1</text:note-citation><text:note-body><text:p>The note.</text:p>"
                  "</text:note-body></text:note></text:p></text:list-item></text:list>"
                  "<text:p>Said<office:annotation><text:p>A comment</text:p></office:annotation> it.</text:p>"
                  "<text:p><draw:frame><svg:desc>A picture</svg:desc><draw:text-box><text:p>Boxed</text:p>"
                  "</draw:text-box></draw:frame>Caption</text:p>")),
            QStringLiteral("Item one\nSaid it.\nBoxed\nCaption") },
    });
}

TEST_F(DocumentText, DamagedEncryptedAndPictureDocumentsGiveOneReason)
{
    // Half of this is written as cut.docx. A zip file's directory is at its end, so the cut takes
    // away what a reader looks for first.
    const QByteArray docx
        = fixtures::zipArchive(fixtures::docxMembers("<w:p><w:r><w:t>text</w:t></w:r></w:p>"));
    // Stored, not deflated, so that the changed byte reaches the checksum; in a deflated member it
    // could break the unpacking first and give another error.
    QByteArray flipped = fixtures::zipArchive(
        { { QStringLiteral("content.xml"), "<a>" + QByteArray(200, 'x') + "</a>", false } });
    // A zip member's header takes 30 bytes and its name, here 11 more; with no extra field the
    // letters x fill bytes 44 to 243, and byte 100 is one of them.
    flipped[100] = 'y'; // inside the stored member: still XML, but its checksum fails
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QList<ZipMember> epub = fixtures::epubMembers({ "<p>Page.</p>" });
    // Each entity repeats the one before ten times: a is 10 characters, b 100 and c 1000. That is
    // little in itself; the document is refused for declaring a document type at all, not for its
    // size.
    const QString billionLaughs = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;"
        "&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>&c;"
        "</w:t></w:r></w:p></w:body></w:document>");
    // An XML reader that loads external entities would put the contents of a file on this machine
    // into the text. The refusal is the same as for the growing entities, since both need a
    // document type declaration.
    const QString external = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>"
        "<w:r><w:t>&secret;</w:t></w:r></w:p></w:body></w:document>");
    const QString damagedWord = QStringLiteral("error: The file is damaged or is not a Word document: ");
    expectTexts({
        { folder.filePath(QStringLiteral("missing.pdf")),
            QStringLiteral("error: No such file or directory") },
        { write("garbage.pdf", "%PDF-1.4 and then nothing of a PDF"),
            QStringLiteral("error: The file is damaged or is not a PDF document.") },
        { write("locked.pdf", fixtures::lockedPdf()),
            QStringLiteral("error: The PDF document is encrypted; it opens only with its password.") },
        { writePdf("picture.pdf", { { {}, picture }, { {}, picture } }),
            QStringLiteral("error: The PDF document holds no text; its pages may be scanned images.") },
        { write("garbage.epub", "not a zip archive"),
            QStringLiteral("error: The file is damaged or is not a zip archive: Not a zip archive") },
        { write("cut.docx", docx.left(docx.size() / 2)),
            QStringLiteral("error: The file is damaged or is not a zip archive: Not a zip archive") },
        { write("flipped.odt", flipped),
            QStringLiteral("error: The file is damaged: \"content.xml\": CRC error") },
        { writeZip("no-container.epub", without(epub, QStringLiteral("META-INF/container.xml"))),
            QStringLiteral("error: The file is damaged: it has no member \"META-INF/container.xml\".") },
        { writeZip("no-page.epub", without(epub, QStringLiteral("OEBPS/page1.xhtml"))),
            QStringLiteral("error: The file is damaged: it has no member \"OEBPS/page1.xhtml\".") },
        { writeZip("bad-spine.epub",
              replaced(epub, QStringLiteral("OEBPS/content.opf"),
                  "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest/><spine><itemref "
                  "idref=\"gone\"/>"
                  "</spine></package>")),
            QStringLiteral(
                "error: The file is damaged or is not an EPUB book: the spine names \"gone\", which "
                "the manifest lacks.") },
        { writeZip("mismatch.docx",
              replaced(fixtures::docxMembers({}), QStringLiteral("word/document.xml"),
                  "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">\n"
                  "<w:body><w:p><w:t>unclosed</w:p></w:body></w:document>")),
            damagedWord + QStringLiteral("\"word/document.xml\" line 2: Opening and ending tag mismatch.") },
        { writeZip("laughs.docx",
              replaced(
                  fixtures::docxMembers({}), QStringLiteral("word/document.xml"), billionLaughs.toUtf8())),
            damagedWord
                + QStringLiteral("\"word/document.xml\" declares a document type, which is not allowed.") },
        { writeZip("external.docx",
              replaced(fixtures::docxMembers({}), QStringLiteral("word/document.xml"), external.toUtf8())),
            damagedWord
                + QStringLiteral("\"word/document.xml\" declares a document type, which is not allowed.") },
        { writeZip("cut-xml.odt", { { QStringLiteral("content.xml"), "<document-content><body><text>" } }),
            QStringLiteral("error: The file is damaged or is not an OpenDocument text: \"content.xml\" ends "
                           "before its XML is complete.") },
    });
}

TEST_F(DocumentText, ZipBombsAreRefusedBeforeOrWhileUnpacking)
{
    // Zeros deflate to roughly a thousandth of their size, so 2 MiB of them go far past the 100
    // times the archive's size that is allowed.
    const QByteArray zeros(2 * 1024 * 1024, '\0');
    const QList<ZipMember> dense
        = fixtures::docxMembers({}) + QList<ZipMember> { { QStringLiteral("zeros"), zeros } };
    qint64 denseBytes = 0;
    for (const ZipMember &member : dense)
        denseBytes += member.data.size();
    const QString denseArchive = writeZip("dense.docx", dense);
    // The member says it is small and unpacks to far more.
    QList<ZipMember> lying = replaced(fixtures::docxMembers({}), QStringLiteral("word/document.xml"), zeros);
    // Index 2 must be word/document.xml in the fixture's order; the reason expected below names
    // that member. A stated size of 3000 is too small to trip the limits on the archive as a
    // whole, so the real size, 2097152 bytes, comes out only while unpacking.
    lying[2].statedSize = 3000;
    // stated.odt holds four bytes and claims 600 MiB, which is 629145600 and over the limit of
    // 536870912, so it is refused on its claim. For dense.docx the expected reason takes the
    // archive's size from the file just written, as it depends on how well the data packs.
    expectTexts({
        { writeZip("stated.odt", { { QStringLiteral("content.xml"), "<a/>", true, 600LL * 1024 * 1024 } }),
            QStringLiteral(
                "error: The archive unpacks to more than 536870912 bytes (at least 629145600); it is "
                "refused.") },
        { denseArchive,
            QStringLiteral(
                "error: The archive unpacks to more than 100 times its size (at least %1 bytes from %2); "
                "it is refused.")
                .arg(denseBytes)
                .arg(QFile(denseArchive).size()) },
        { writeZip("lying.docx", lying),
            QStringLiteral(
                "error: The file is damaged: \"word/document.xml\" unpacks to more than its stated 3000 "
                "bytes.") },
    });

    // Every member is small and honest, but the spine reads the same page again and again.
    QList<ZipMember> repeated = fixtures::epubMembers({ "<p>Page.</p>" + QByteArray(20000, ' ') });
    // Index 2 must be the member with the spine. 2000 readings of a page of over 20000 bytes make
    // more than 40 million bytes from a small archive, so the sum has to grow with each reading
    // and not with each member.
    repeated[2].data.replace(
        "<itemref idref=\"page1\"/>", QByteArray("<itemref idref=\"page1\"/>").repeated(2000));
    const QString text = extract(writeZip("repeated.epub", repeated));
    EXPECT_TRUE(text.startsWith(QStringLiteral("error: The archive unpacks to more than 100 times its size")))
        << text.toStdString();
}

TEST_F(DocumentText, TextPastItsLimitIsRefused)
{
    const QString tooLarge
        = QStringLiteral("error: The document's text is too large to show: more than 10 characters.");
    DocumentLimits limits;
    // Ten itself is allowed: "Ten chars!" has exactly 10 characters and passes. In long.epub the
    // two pages have 4 and 6 characters, which is still 10; it is the blank line between them that
    // takes the text over. In long.odt a few bytes of markup ask for 99999999999 spaces, a count
    // too large for 32 bits.
    limits.textCharacters = 10;
    expectTexts(
        {
            { writePdf("long.pdf", { linesAt(100, { QStringLiteral("Eleven characters and more") }) }),
                tooLarge },
            { write("long.html", "<p>Eleven characters</p>"), tooLarge },
            { writeZip("long.epub", fixtures::epubMembers({ "<p>Six.</p>", "<p>Seven.</p>" })), tooLarge },
            { writeZip("long.docx", fixtures::docxMembers("<w:p><w:r><w:t>Eleven chars</w:t></w:r></w:p>")),
                tooLarge },
            { writeZip(
                  "long.odt", fixtures::odtMembers("<text:p>x<text:s text:c=\"99999999999\"/></text:p>")),
                tooLarge },
            { writeZip("short.docx", fixtures::docxMembers("<w:p><w:r><w:t>Ten chars!</w:t></w:r></w:p>")),
                QStringLiteral("Ten chars!") },
        },
        limits);

    const QString huge = folder.filePath(QStringLiteral("huge.html"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(64LL * 1024 * 1024 + 1)); // sparse: costs no disk
    file.close();
    limits = {};
    // The limit on the file is separate from this one: huge.html is still refused with 67108864 as
    // its bound, while the page inside page.epub is held to these 100 bytes.
    limits.markupBytes = 100;
    expectTexts({
        { huge,
            QStringLiteral("error: The file is too large to show: 67108865 bytes, at most 67108864 bytes can "
                           "be opened.") },
    });
    expectTexts(
        { { writeZip("page.epub", fixtures::epubMembers({ QByteArray(200, 'x') })),
            QStringLiteral("error: The member \"OEBPS/page1.xhtml\" is too large to show: more than 100 "
                           "bytes.") } },
        limits);
    // One run of text held whole by the XML reader until it ends: refused while it is read, not
    // at the text's limit after it has cost twice its bytes. Stored, as prose would not compress
    // past the archive's ratio.
    limits.markupBytes = 256 * 1024;
    const auto stored = [](QList<ZipMember> members) {
        for (ZipMember &member : members)
            member.deflated = false;
        return members;
    };
    // 204800 times 5 bytes is 1024000 bytes in a single run, about four times the limit of 262144.
    const QByteArray longRun = "<w:p><w:r><w:t>" + QByteArray("word ").repeated(200 * 1024) + "</w:t></w:r></w:p>";
    // 2000 runs of 500 bytes come to 1000000 bytes of text, also past 262144, but no single run
    // is: the limit holds for one piece, not for the member.
    QByteArray manyRuns;
    for (int i = 0; i < 2000; ++i)
        manyRuns += "<w:p><w:r><w:t>" + QByteArray("word ").repeated(100) + "</w:t></w:r></w:p>";
    // Each paragraph's trailing space is kept. repeated() puts a line end after the last paragraph
    // as well, and chopped(1) takes that one off.
    expectTexts(
        { { writeZip("run.docx", stored(fixtures::docxMembers(longRun))),
              QStringLiteral("error: \"word/document.xml\" holds one piece of text or markup of more than "
                             "262144 bytes; it is refused.") },
            { writeZip("runs.docx", stored(fixtures::docxMembers(manyRuns))),
                QStringLiteral("word ").repeated(100).append(u'\n').repeated(2000).chopped(1) } },
        limits);
}

// Documents made to cost far more than their bytes: each ends with its text or one reason, and
// pages of one layout keep the text they share.
TEST_F(DocumentText, HostileDocumentsEndWithTextOrAReason)
{
    // 100000 and 5000 unclosed elements go far past 256. sloppy.html has 400 unclosed items,
    // paragraphs and spans, and 400 tags inside a script: a bare count of start tags would pass
    // 256 too, but its elements get closed, so its true depth stays small and it must give its
    // text. In spaces.odt the count is the largest signed 64-bit number, so adding even one would
    // overflow; in more-spaces.odt it does not fit in 64 bits at all. Both must end as a text too
    // large.
    const QString tooDeep
        = QStringLiteral("error: The page nests its elements more than 256 deep; it is refused.");
    // Four pages of one layout, as many as running.pdf has when its repeated lines are dropped.
    // Here they must stay: "Exercise 1" to "Exercise 4" count along with the pages but are the
    // only line of each, and "INVOICE" and "Total: 42.00" repeat but belong to the text.
    QList<PdfPage> exercises;
    QList<PdfPage> invoices;
    QString exerciseText;
    QString invoiceText;
    for (int i = 1; i <= 4; ++i) {
        exercises.append(linesAt(100, { QStringLiteral("Exercise %1").arg(i) }));
        invoices.append(linesAt(60, { QStringLiteral("INVOICE"), QStringLiteral("No. %1").arg(1000 + i) })
            + linesAt(780, { QStringLiteral("Total: 42.00") }));
        exerciseText += (i > 1 ? QStringLiteral("\n\n") : QString()) + QStringLiteral("Exercise %1").arg(i);
        invoiceText += (i > 1 ? QStringLiteral("\n\n") : QString())
            + QStringLiteral("INVOICE\nNo. %1\nTotal: 42.00").arg(1000 + i);
    }
    // Qt's document model costs the square of the nesting: these took minutes.
    expectTexts({
        { write("nested.html", QByteArray("<b>").repeated(100000) + "deep"), tooDeep },
        { writeZip("nested.epub", fixtures::epubMembers({ QByteArray("<span>").repeated(5000) + "deep" })),
            tooDeep },
        // Paragraphs and list items close one another, and end tags close what they name.
        { write("sloppy.html",
              QByteArray("<ul>") + QByteArray("<li>item").repeated(400) + "</ul>"
                  + QByteArray("<p>para").repeated(400) + QByteArray("<div><span>in</div>").repeated(400)
                  + "<script>" + QByteArray("<b>").repeated(400) + "</script><!-- <b><b><b> --><p>end"),
            QStringLiteral("item\n").repeated(400) + QStringLiteral("para\n").repeated(400)
                + QStringLiteral("in\n").repeated(400) + QStringLiteral("end") },
        { writeZip("spaces.odt",
              fixtures::odtMembers("<text:p>x<text:s text:c=\"9223372036854775807\"/></text:p>")),
            QStringLiteral(
                "error: The document's text is too large to show: more than 67108864 characters.") },
        { writeZip("more-spaces.odt",
              fixtures::odtMembers("<text:p>x<text:s text:c=\"99999999999999999999\"/></text:p>")),
            QStringLiteral(
                "error: The document's text is too large to show: more than 67108864 characters.") },
        { writePdf("exercises.pdf", exercises), exerciseText },
        { writePdf("invoices.pdf", invoices), invoiceText },
        { writeZip("empty.epub", fixtures::epubMembers({})),
            QStringLiteral("error: The EPUB book holds no text to read.") },
        // The bytes and a byte-order mark win over a declaration they contradict.
        { write("utf16.html",
              "<html><head><meta charset=\"utf-16\"></head><body><p>Plain ASCII</p></body></html>"),
            QStringLiteral("Plain ASCII") },
        { write("marked.html",
              QByteArray("\xFF\xFE")
                  + QByteArray(
                      QStringEncoder(QStringConverter::Utf16LE)(u"<meta charset=\"utf-8\"><p>有标记</p>"))),
            QStringLiteral("有标记") },
        // Four-byte GB18030 sequences in a page in the ANSI code page (GBK).
        { write("gb18030.html", "<p>\xD6\xD0\x95\x32\x82\x36</p>"), QStringLiteral("中\U00020000") },
    });

    DocumentLimits limits;
    // elements.html has 1001 elements side by side, one past this limit and nowhere near the limit
    // on depth.
    limits.markupElements = 1000;
    // With no time allowed, reading the first page overruns on any machine, so no costly PDF is
    // needed.
    limits.pageMilliseconds = 0;
    expectTexts(
        {
            { write("elements.html", QByteArray("<i>x</i>").repeated(1001)),
                QStringLiteral("error: The page has more than 1000 elements; it is refused.") },
            { writePdf("slow.pdf", exercises),
                QStringLiteral(
                    "error: Page 1 of the PDF document takes more than 0 seconds to read; it is refused.") },
        },
        limits);
}

// The reader stops an extraction it no longer wants (a new file, the window closed, Cancel).
TEST_F(DocumentText, AStoppedExtractionEndsAtItsNextCheck)
{
    std::stop_source stop;
    // Requested before the extraction starts, so the outcome does not depend on timing: the first
    // check made for each kind of document must see it.
    stop.request_stop();
    DocumentLimits limits;
    limits.stop = stop.get_token();
    const QString cancelled = QStringLiteral("error: ") + QString::fromUtf16(platform::DocumentCancelled);
    expectTexts(
        {
            { writePdf("stopped.pdf", { linesAt(100, { QStringLiteral("Text.") }) }), cancelled },
            { write("stopped.html", "<p>Text.</p>"), cancelled },
            { writeZip("stopped.epub", fixtures::epubMembers({ "<p>Text.</p>" })), cancelled },
            { writeZip("stopped.docx", fixtures::docxMembers("<w:p><w:r><w:t>Text.</w:t></w:r></w:p>")),
                cancelled },
            { writeZip("stopped.odt", fixtures::odtMembers("<text:p>Text.</text:p>")), cancelled },
        },
        limits);
}

// What the open dialog hides, the command line and dropped files still name: a FIFO must not
// block, a device must not be read without end.
TEST_F(DocumentText, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    using namespace std::chrono_literals;
    for (const char *name : { "fifo.html", "fifo.pdf", "fifo.epub" }) {
        SCOPED_TRACE(name);
        const Fifo fifo(folder.filePath(QString::fromUtf8(name)));
        QString text;
        // With nothing writing to the FIFO, an open for reading would wait without end; the limit
        // of 10 seconds turns that into a failure of this test. text is set by the lambda and read
        // after it.
        EXPECT_TRUE(
            fifo.returnsWithin(10s, [&] { text = extract(folder.filePath(QString::fromUtf8(name))); }));
        EXPECT_EQ(text, QStringLiteral("error: It is a pipe (FIFO), not a regular file."));
    }
    for (const char *name : { "zero.html", "zero.docx" }) {
        const QString link = folder.filePath(QString::fromUtf8(name));
        // A link gives the device a name with a document's ending. /dev/zero reports a size of 0
        // and never stops giving bytes, so a check of the size before reading would not stop it;
        // the type of the link's target must.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
        EXPECT_EQ(extract(link), QStringLiteral("error: It is a device, not a regular file.")) << name;
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.html")));
    EXPECT_EQ(extract(folder.filePath(QStringLiteral("folder.html"))),
        QStringLiteral("error: It is a folder, not a file."));
}

TEST_F(DocumentText, DocumentsAreKnownByTheEndingOfTheirName)
{
    // None of these files is created, so the answer comes from the name alone. Upper and lower
    // case are alike, and the dot in the folder x.y does not matter.
    for (const char *name : { "a.pdf", "b.EPUB", "c.html", "d.Htm", "e.docx", "f.odt", "/x.y/g.pdf" })
        EXPECT_TRUE(platform::isDocumentFile(QString::fromUtf8(name))) << name;
    // The last ending counts, so c.pdf.txt is not a document; the bare name pdf has no ending, and
    // that of a folder, as in /x.pdf/e, is not the file's. xhtml is not accepted as a file of its
    // own, although EPUB pages have that ending.
    for (const char *name : { "a.txt", "b.xml", "pdf", "c.pdf.txt", "d.doc", "/x.pdf/e", "f.xhtml" })
        EXPECT_FALSE(platform::isDocumentFile(QString::fromUtf8(name))) << name;
}

} // namespace
