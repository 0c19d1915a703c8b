#include "HtmlText.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>
#include <TextFileDecoding.h>

namespace platform::documents {

namespace {

// Qt's document model reads local files that a page links to (a style sheet can even change
// the text's spacing); a page is outside input, so it gets nothing but itself.
class SealedDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

QString decode(const QByteArray &bytes)
{
    QStringDecoder declared = QStringDecoder::decoderForHtml(bytes);
    if (declared.isValid()) {
        QString text = declared.decode(bytes);
        // Without a declaration the decoder is UTF-8, which bytes from elsewhere may not be.
        if (!declared.hasError() || declared.name() != QByteArrayView("UTF-8"))
            return text;
    }
    return decodeTextFile(bytes).value_or(QString::fromUtf8(bytes));
}

} // namespace

QString htmlText(const QByteArray &bytes)
{
    SealedDocument document;
    document.setHtml(decode(bytes));
    // Images and other objects stand in the text as U+FFFC. The white space that ends the
    // markup's lines stays at the ends of the blocks, and the document ends in an empty one.
    static const QRegularExpression lineEnds(QStringLiteral("[ \\t]+(?=\\n|$)"));
    QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter).remove(lineEnds);
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace platform::documents
