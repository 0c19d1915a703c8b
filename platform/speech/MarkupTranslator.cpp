/*
 * Turns a caller's marked-up text into SSML for the speech engine, one piece at a time, passing
 * with each stretch of output the offset of the source text it stands for. translate() scans a
 * piece, parseTag() breaks up each tag found, and translateTag() writes the engine's equivalent or
 * drops the tag while keeping its content. Two members carry state from one piece to the next:
 * m_open, the stack of open elements, and m_silent, the number of open elements whose text is not
 * spoken. Pieces must therefore be translated in text order. Voice changes and audio clips also
 * leave marks with their own prefixes in the output.
 */
#include "MarkupTranslator.h"

#include "SpError.h"
#include "SpeechFiles.h"

#include <QDebug>
#include <QHash>
#include <cmath>

namespace platform {

// One parsed tag. The kind starts as Ignored, so a default-constructed Tag is what parseTag()
// returns for text it cannot read, and translateTag() drops it. The name is stored in lower case,
// while attribute keys keep the caller's spelling and are compared without regard to case.
struct MarkupTranslator::Tag
{
    enum Kind { Start, End, Empty, Ignored };
    Kind kind = Ignored;
    QString name;
    QList<std::pair<QString, QString>> attributes;

    // Returns the value of the first attribute with this key, so a duplicate later in the tag has
    // no effect here. A missing attribute and an empty one both give an empty string; has() tells
    // them apart.
    QString attribute(const char *key) const
    {
        for (const auto &[name, value] : attributes) {
            if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    bool has(const char *key) const
    {
        for (const auto &attribute : attributes) {
            if (attribute.first.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
};

namespace {
// SSML elements the engine knows; they go through unchanged.
const QStringList PassedContainers = { "voice", "prosody", "say-as", "s", "p", "emphasis", "sub" };
// These are written as empty elements even when the caller used a start tag. They are not pushed
// on m_open, so a following end tag such as </break> does not find them.
const QStringList PassedEmpty = { "break", "mark" };

// Makes a value fit between double quotes. The ampersand has to be replaced first: done last, it
// would turn the &quot; just written into &amp;quot;. Single quotes can stay, because generated
// attributes are put in double quotes.
QString escaped(QString value)
{
    return value.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'<', QStringLiteral("&lt;"));
}

// Writes a factor as a whole percentage, held between 0% and 1000%: 1.39039 becomes "139%".
QString percent(double factor)
{
    return QString::number(std::lround(std::clamp(factor, 0.0, 10.0) * 100.0)) + u'%';
}

// Reads a decimal number; missing, malformed or overflowing text gives the fallback instead of an
// error. Range limits are left to the callers.
long number(const QString &text, long fallback = 0)
{
    bool ok = false;
    const long value = text.trimmed().toLong(&ok);
    return ok ? value : fallback;
}

// The reverse of escaped(), plus &apos; and &gt;. Here &amp; must come last, so that "&amp;lt;"
// yields the text "&lt;" and is not decoded a second time into "<". Numeric entities stay as they
// are.
QString unescape(QString value)
{
    return value.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Parses the tag text between '<' and '>'; anything it cannot read is an ignored tag.
MarkupTranslator::Tag parseTag(QStringView text)
{
    MarkupTranslator::Tag tag;
    // Comments, declarations and processing instructions leave with the default kind, Ignored.
    if (text.startsWith(u'!') || text.startsWith(u'?'))
        return tag;
    qsizetype i = 0;
    tag.kind = MarkupTranslator::Tag::Start;
    if (text.startsWith(u'/')) {
        tag.kind = MarkupTranslator::Tag::End;
        ++i;
    }
    if (text.endsWith(u'/')) {
        // A slash at both ends, as in "/p/", is neither an end tag nor an empty element, and the
        // tag is ignored.
        if (tag.kind == MarkupTranslator::Tag::End)
            return {};
        tag.kind = MarkupTranslator::Tag::Empty;
        text.chop(1);
    }
    const auto isNameChar
        = [](QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.'; };
    const qsizetype nameStart = i;
    while (i < text.size() && isNameChar(text.at(i)))
        ++i;
    // Lower case lets translateTag() and closeElement() compare names exactly, so <P> is closed by
    // </p>.
    tag.name = text.mid(nameStart, i - nameStart).toString().toLower();
    if (tag.name.isEmpty())
        return {};
    // Reads key="value" pairs, with either quote character and optional spaces around the equals
    // sign. At the first thing that does not fit, such as an unquoted value, reading stops but the
    // tag and the attributes already collected are kept. Each full round consumes at least a key
    // and an equals sign, so the loop ends.
    while (i < text.size()) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        const qsizetype keyStart = i;
        while (i < text.size() && isNameChar(text.at(i)))
            ++i;
        const QString key = text.mid(keyStart, i - keyStart).toString();
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (key.isEmpty() || i >= text.size() || text.at(i) != u'=')
            break;
        ++i;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i >= text.size() || (text.at(i) != u'"' && text.at(i) != u'\''))
            break;
        const QChar quote = text.at(i++);
        const qsizetype valueStart = i;
        while (i < text.size() && text.at(i) != quote)
            ++i;
        // With no closing quote the value runs to the end of the tag. The step below then moves i
        // one past the size, which the loop condition copes with.
        tag.attributes.append({ key, unescape(text.mid(valueStart, i - valueStart).toString()) });
        ++i;
    }
    return tag;
}

// Language ids of the platform's mark-up, for the languages the users meet most.
QString languageOf(const QString &ids)
{
    static const QHash<QString, QString> Languages = {
        { "409", "en-us" },
        { "809", "en-gb" },
        { "804", "cmn" },
        { "404", "cmn" },
        { "c04", "yue" },
        { "411", "ja" },
        { "412", "ko" },
        { "407", "de" },
        { "40c", "fr" },
        { "40a", "es" },
        { "410", "it" },
        { "419", "ru" },
    };
    // The first id in the table wins: "999;411;409" gives "ja". Ids are trimmed and put in lower
    // case because the table's keys are matched exactly.
    for (const QString &id : ids.split(u';'))
        if (const QString language = Languages.value(id.trimmed().toLower()); !language.isEmpty())
            return language;
    return {};
}

// The engine reports a word made of an entity at its last character: every character of an
// entity stands for the whole of it in the caller's text.
void appendEntity(QStringView entity, qsizetype offset, int sourceWidth, TextChunk &chunk)
{
    for (const QChar c : entity)
        chunk.append(c.unicode(), offset, sourceWidth);
}

// The length of an entity (&name; &#123; &#x1F600;) at the start of text, or 0.
} // namespace

MarkupTranslator::MarkupTranslator(QList<SpObjectToken> voices)
    : m_voices(std::move(voices))
{
}

// Each piece comes out as balanced mark-up of its own: elements still open from earlier pieces are
// opened again at its start, and whatever is open at its end is closed there. Only the output is
// closed; m_open is left alone so that the next piece can carry on. A <p> that spans two pieces is
// thus written as <p>...</p> twice.
void MarkupTranslator::translate(QStringView piece, qsizetype offset, TextChunk &chunk)
{
    chunk.ssml = true;
    for (const Element &element : std::as_const(m_open))
        chunk.appendGenerated(element.open, offset);

    qsizetype i = 0;
    while (i < piece.size()) {
        const QChar c = piece.at(i);
        if (c == u'<') {
            const qsizetype length = markupTagLength(piece.mid(i));
            if (length > 0) {
                // The length counts both angle brackets, so "<p>" with length 3 passes on just
                // "p".
                translateTag(parseTag(piece.mid(i + 1, length - 2)), offset + i, chunk);
                i += length;
                continue;
            }
        }
        // Stands after the tag handling on purpose: tags must still be seen inside silent text, or
        // the end tag that lowers m_silent would be missed.
        if (m_silent > 0) {
            ++i;
            continue;
        }
        if (c == u'<') {
            // A stray '<' is a character of the text, not mark-up.
            appendEntity(u"&lt;", offset + i, 1, chunk);
        } else if (c == u'&') {
            // A recognised entity goes through unchanged, with its full length as source width. An
            // ampersand that starts none is one source character and is escaped.
            const qsizetype length = markupEntityLength(piece.mid(i));
            if (length > 0) {
                appendEntity(piece.mid(i, length), offset + i, int(length), chunk);
                i += length;
                continue;
            }
            appendEntity(u"&amp;", offset + i, 1, chunk);
        } else if (c == u'>') {
            appendEntity(u"&gt;", offset + i, 1, chunk);
        } else {
            // Keeps a surrogate pair together as one unit; a high surrogate that ends the piece is
            // taken alone.
            const qsizetype width = c.isHighSurrogate() && i + 1 < piece.size() ? 2 : 1;
            chunk.appendSource(piece.mid(i, width), offset + i);
            i += width;
            continue;
        }
        ++i;
    }

    const qsizetype end = offset + piece.size();
    // Innermost first, so that the closing tags nest properly.
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it)
        chunk.appendGenerated(it->close, end);
}

// Leaves a mark at the place where the voice changes, its name being the prefix followed by the
// voice id. An empty id means that no enclosing element names a voice any more.
void MarkupTranslator::markVoice(const QString &voiceId, qsizetype offset, TextChunk &chunk)
{
    chunk.appendGenerated(
        QStringLiteral("<mark name=\"%1%2\"/>").arg(QLatin1String(VoiceMarkPrefix), escaped(voiceId)),
        offset);
}

// Writes the opening and pushes the element, which translate() and closeElement() rely on later.
// The implicit argument replaces whatever the element was built with. The voice mark goes before
// the opening tag.
void MarkupTranslator::openElement(Element element, bool implicit, qsizetype offset, TextChunk &chunk)
{
    element.implicit = implicit;
    if (!element.voiceId.isEmpty())
        markVoice(element.voiceId, offset, chunk);
    chunk.appendGenerated(element.open, offset);
    m_silent += element.silent ? 1 : 0;
    m_open.append(std::move(element));
}

// Closes the innermost explicitly opened element of this name together with everything opened
// inside it, including implicit and unclosed elements. With <p><rate speed="5"/> open, </p> writes
// </prosody> and then </p>.
void MarkupTranslator::closeElement(const QString &name, qsizetype offset, TextChunk &chunk)
{
    // Implicit elements are skipped because they came from empty tags, so an end tag cannot belong
    // to them.
    qsizetype index = m_open.size() - 1;
    while (index >= 0 && (m_open.at(index).implicit || m_open.at(index).name != name))
        --index;
    if (index < 0)
        return; // nothing of that name is open: a stray end tag
    bool voiceClosed = false;
    while (m_open.size() > index) {
        chunk.appendGenerated(m_open.constLast().close, offset);
        voiceClosed = voiceClosed || !m_open.constLast().voiceId.isEmpty();
        // Must mirror the increment in openElement(); if the two drift apart, text stays silent or
        // is spoken too early.
        m_silent -= m_open.constLast().silent ? 1 : 0;
        m_open.removeLast();
    }
    if (!voiceClosed)
        return;
    // The last match in m_open is the innermost voice still in force. One mark is enough, however
    // many voices were closed at once.
    QString current;
    for (const Element &element : std::as_const(m_open)) {
        if (!element.voiceId.isEmpty())
            current = element.voiceId;
    }
    markVoice(current, offset, chunk);
}

// Finds the id of one of the engine's voices, or an empty string. All voices are tried by name
// before any is tried by language, so a name match late in the list beats a language match early
// in it. A name may be the description, the whole id or the part of the id after its last slash.
QString MarkupTranslator::voiceIdFor(const QString &name, const QString &language) const
{
    for (const SpObjectToken &voice : m_voices) {
        const QString file = voice.Id().section(u'/', -1);
        if (!name.isEmpty()
            && (voice.GetDescription().compare(name, Qt::CaseInsensitive) == 0
                || voice.Id().compare(name, Qt::CaseInsensitive) == 0
                || file.compare(name, Qt::CaseInsensitive) == 0))
            return voice.Id();
    }
    for (const SpObjectToken &voice : m_voices) {
        if (!language.isEmpty() && voice.Id().section(u'/', -1).compare(language, Qt::CaseInsensitive) == 0)
            return voice.Id();
    }
    return {};
}

// Builds a voice element from "key=value;key=value" lists. "required" is read before "optional"
// and the first usable value of each key is kept, so an unknown language id in "required" still
// lets "optional" supply one.
MarkupTranslator::Element MarkupTranslator::voiceElement(const Tag &tag) const
{
    QString name;
    QString language;
    QString gender;
    for (const QString &attributes : { tag.attribute("required"), tag.attribute("optional") }) {
        for (const QString &pair : attributes.split(u';', Qt::SkipEmptyParts)) {
            const QString key = pair.section(u'=', 0, 0).trimmed().toLower();
            // Takes everything after the first equals sign, so a value may contain further ones.
            const QString value = pair.section(u'=', 1).trimmed();
            if (key == u"name" && name.isEmpty())
                name = value;
            else if (key == u"language" && language.isEmpty())
                language = languageOf(value);
            else if (key == u"gender" && gender.isEmpty())
                gender = value.toLower();
        }
    }
    Element element { tag.name, QStringLiteral("<voice"), QStringLiteral("</voice>"), false,
        voiceIdFor(name, language) };
    // If no voice matches, the language tag serves as the name; it comes from the table in
    // languageOf(), not from the caller's text. No voice mark is written in that case, since
    // voiceId stays empty.
    if (!element.voiceId.isEmpty())
        element.open += QStringLiteral(" name=\"%1\"").arg(escaped(element.voiceId));
    else if (!language.isEmpty())
        element.open += QStringLiteral(" name=\"%1\"").arg(language);
    if (gender == u"female" || gender == u"male")
        element.open += QStringLiteral(" gender=\"%1\"").arg(gender);
    element.open += u'>';
    return element;
}

// Plays a clip by writing a numbered mark and adding the path to chunk.clips. A start tag also
// opens an element without output of its own, silent if the clip plays, so that the inner text is
// spoken only as a substitute.
void MarkupTranslator::audioElement(const Tag &tag, qsizetype offset, TextChunk &chunk)
{
    // The engine would open the file itself, and hand one that is no wave file at its own rate to
    // a shell command; the clip is played by the speech layer instead, at a mark of ours.
    const QString source = tag.attribute("src");
    bool plays = false;
    if (!source.isEmpty()) {
        try {
            // Opened just to find out whether the file can be read. An SpError thrown here skips
            // the lines below, so a failed clip leaves neither a mark nor an entry in the list.
            WaveReader check(source);
            plays = true;
            // The mark's number is the list size before the append, which makes it the index of
            // the clip: 0 for the first one in this chunk.
            chunk.appendGenerated(QStringLiteral("<mark name=\"%1%2\"/>")
                                      .arg(QLatin1String(AudioMarkPrefix))
                                      .arg(chunk.clips.size()),
                offset);
            chunk.clips.append(source);
        } catch (const SpError &e) {
            qWarning("Speech: the audio \"%s\" is not played: %s The text inside it is spoken instead.",
                qUtf8Printable(source), qUtf8Printable(e.description()));
        }
    }
    // The element's text stands in for a clip that cannot be played.
    if (tag.kind == Tag::Start)
        openElement({ tag.name, QString(), QString(), false, QString(), plays }, false, offset, chunk);
}

void MarkupTranslator::translateTag(const Tag &tag, qsizetype offset, TextChunk &chunk)
{
    if (tag.kind == Tag::Ignored)
        return;
    // End tags are handled ahead of the silence check, because one of them may end the silence.
    if (tag.kind == Tag::End) {
        closeElement(tag.name, offset, chunk);
        return;
    }
    if (m_silent > 0) {
        // Inside text that is not spoken only the nesting counts, so that its end tag is found.
        if (tag.kind == Tag::Start)
            openElement({ tag.name, QString(), QString(), false }, false, offset, chunk);
        return;
    }
    if (tag.name == u"audio") {
        audioElement(tag, offset, chunk);
        return;
    }
    // Also serves as the implicit flag for rate, volume, pitch and voice. Such an element lasts
    // until an enclosing element closes; with none around it, closeElement() does not remove it
    // and later pieces open it again.
    const bool empty = tag.kind == Tag::Empty;
    const QString &name = tag.name;
    const auto prosody = [](const QString &attribute, const QString &value) {
        return QStringLiteral("<prosody %1=\"%2\">").arg(attribute, value);
    };

    if (name == u"silence") {
        // A negative, missing or unreadable time becomes a break of 0 ms.
        chunk.appendGenerated(
            QStringLiteral("<break time=\"%1ms\"/>").arg(std::max(0L, number(tag.attribute("msec")))),
            offset);
    } else if (name == u"bookmark") {
        chunk.appendGenerated(
            QStringLiteral("<mark name=\"%1\"/>").arg(escaped(tag.attribute("mark"))), offset);
    } else if (PassedEmpty.contains(name)) {
        // The tag is rebuilt from its parsed attributes, whose values were unescaped and so need
        // escaping again.
        QString text = u'<' + name;
        for (const auto &[key, value] : tag.attributes)
            text += QStringLiteral(" %1=\"%2\"").arg(key, escaped(value));
        text += QStringLiteral("/>");
        chunk.appendGenerated(text, offset);
    } else if (name == u"rate" || name == u"volume" || name == u"pitch") {
        // Rates are powers of three: speed 10 gives 300%, 5 gives 173% and -10 gives 33%. An
        // absolute speed is first made relative to m_rate: absspeed 5 with m_rate 2 is 3^0.3, or
        // 139%. Volume is the level itself, 100 if missing. Pitch moves by 5% a step, from 50% at
        // -10 to 150% at 10.
        QString open;
        if (name == u"rate" && tag.has("absspeed"))
            open = prosody("rate",
                percent(std::pow(
                    3.0, double(std::clamp(number(tag.attribute("absspeed")), -10L, 10L) - m_rate) / 10.0)));
        else if (name == u"rate")
            open = prosody("rate",
                percent(std::pow(3.0, double(std::clamp(number(tag.attribute("speed")), -10L, 10L)) / 10.0)));
        else if (name == u"volume")
            open = prosody(
                "volume", percent(double(std::clamp(number(tag.attribute("level"), 100), 0L, 100L)) / 100.0));
        else
            open = prosody("pitch",
                percent(1.0
                    + double(std::clamp(
                          number(tag.has("absmiddle") ? tag.attribute("absmiddle") : tag.attribute("middle")),
                          -10L, 10L))
                        / 20.0));
        // An empty element changes the state until its container ends.
        openElement({ name, open, QStringLiteral("</prosody>"), false }, empty, offset, chunk);
    } else if (name == u"voice" && (tag.has("required") || tag.has("optional"))) {
        // This form is told apart by its attributes and has to be tested before PassedContainers,
        // which also holds "voice".
        openElement(voiceElement(tag), empty, offset, chunk);
    } else if (empty) {
        // Other empty elements carry nothing the engine can use.
    } else if (name == u"emph") {
        openElement({ name, QStringLiteral("<emphasis>"), QStringLiteral("</emphasis>"), false }, false,
            offset, chunk);
    } else if (name == u"spell") {
        openElement({ name, QStringLiteral("<say-as interpret-as=\"characters\">"),
                        QStringLiteral("</say-as>"), false },
            false, offset, chunk);
    } else if (PassedContainers.contains(name)) {
        // A voice name goes to the engine only as the id of one of its voices: the engine takes
        // "voice+variant" and reads the variant as a file path.
        const QString voiceId = name == u"voice" ? voiceIdFor(tag.attribute("name"), QString()) : QString();
        QString open = u'<' + name;
        // A voice name that matches no voice is left out while the other attributes stay: <voice
        // name="X" gender="female"> becomes <voice gender="female">. Keys need no escaping, since
        // parseTag() admits just letters, digits and a few marks in them.
        for (const auto &[key, value] : tag.attributes) {
            if (name == u"voice" && key.compare(u"name", Qt::CaseInsensitive) == 0)
                open += voiceId.isEmpty() ? QString() : QStringLiteral(" name=\"%1\"").arg(escaped(voiceId));
            else
                open += QStringLiteral(" %1=\"%2\"").arg(key, escaped(value));
        }
        // With a voiceId set, openElement() marks the change of voice and closeElement() marks the
        // return to the outer one.
        openElement(
            { name, open + u'>', QStringLiteral("</%1>").arg(name), false, voiceId }, false, offset, chunk);
    } else {
        // speak, sapi, pron, lang, context, partofsp and unknown elements: their content is spoken.
        openElement({ name, QString(), QString(), false }, false, offset, chunk);
    }
}

} // namespace platform
