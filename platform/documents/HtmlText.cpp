#include "HtmlText.h"

#include "DocumentError.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>
#include <TextFileDecoding.h>
#include <algorithm>

namespace platform::documents {

namespace {

// Qt's document model reads local files that a page links to (a style sheet can even change
// the text's spacing); a page is outside input, so it gets nothing but itself.
class SealedDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Elements that hold nothing, and those whose end tag may be left out: neither nests what follows.
bool nestsNothing(QStringView name)
{
    static constexpr QStringView Names[]
        = { u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link", u"meta", u"param",
              u"source", u"track", u"wbr", u"p", u"li", u"dt", u"dd", u"option", u"optgroup", u"tr", u"td",
              u"th", u"thead", u"tbody", u"tfoot", u"colgroup", u"rt", u"rp" };
    return std::find(std::begin(Names), std::end(Names), name) != std::end(Names);
}

// Elements whose content is text, not markup, up to their end tag.
bool holdsRawText(QStringView name)
{
    return name == u"script" || name == u"style" || name == u"textarea" || name == u"title";
}

// Counts the elements of the page and how deep they nest, as an HTML parser would see them
// (an end tag closes the nearest open element of its name), and refuses the page past the limits.
void checkMarkup(const QString &html, const DocumentLimits &limits)
{
    QStringList open;
    qint64 elements = 0;
    qsizetype at = 0;
    while ((at = html.indexOf(u'<', at)) >= 0) {
        if (QStringView(html).sliced(at).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", at + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        qsizetype i = at + 1;
        const bool closing = i < html.size() && html[i] == u'/';
        if (closing)
            ++i;
        const qsizetype nameStart = i;
        while (i < html.size() && (html[i].isLetterOrNumber() || html[i] == u'-' || html[i] == u':'))
            ++i;
        const qsizetype end = html.indexOf(u'>', i);
        if (i == nameStart || end < 0) {
            ++at;
            continue;
        }
        const QString name = html.sliced(nameStart, i - nameStart).toLower();
        at = end + 1;
        if (closing) {
            const qsizetype match = open.lastIndexOf(name);
            if (match >= 0)
                open.resize(match);
            continue;
        }
        if (++elements > limits.markupElements)
            throw DocumentError(QStringLiteral("The page has more than %1 elements; it is refused.")
                                    .arg(limits.markupElements));
        if (holdsRawText(name)) {
            const qsizetype close = html.indexOf(u"</" + name, at, Qt::CaseInsensitive);
            at = close < 0 ? html.size() : close;
        } else if (html[end - 1] != u'/' && !nestsNothing(name)) {
            open.append(name);
            if (open.size() > limits.markupDepth)
                throw DocumentError(
                    QStringLiteral("The page nests its elements more than %1 deep; it is refused.")
                        .arg(limits.markupDepth));
        }
    }
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder declared = QStringDecoder::decoderForHtml(bytes);
    // A page that declares UTF-16 or UTF-32 in markup readable as ASCII, without a byte-order
    // mark, contradicts its own bytes: the bytes win.
    const QByteArrayView name = declared.isValid() ? QByteArrayView(declared.name()) : QByteArrayView();
    const bool wideUnmarked = !QStringConverter::encodingForData(bytes)
        && (name.startsWith("UTF-16") || name.startsWith("UTF-32"));
    if (declared.isValid() && !wideUnmarked) {
        QString text = declared.decode(bytes);
        // Without a declaration the decoder is UTF-8, which bytes from elsewhere may not be.
        if (!declared.hasError() || declared.name() != QByteArrayView("UTF-8"))
            return text;
    }
    return decodeTextFile(bytes).value_or(QString::fromUtf8(bytes));
}

} // namespace

QString htmlText(const QByteArray &bytes, const DocumentLimits &limits)
{
    const QString html = decode(bytes);
    checkMarkup(html, limits);
    checkStop(limits);
    SealedDocument document;
    document.setHtml(html);
    // Images and other objects stand in the text as U+FFFC. The white space that ends the
    // markup's lines stays at the ends of the blocks, and the document ends in an empty one.
    static const QRegularExpression lineEnds(QStringLiteral("[ \\t]+(?=\\n|$)"));
    QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter).remove(lineEnds);
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace platform::documents
