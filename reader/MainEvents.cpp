/*
 * Handles the voice's events: connectVoice ties the signals to handlers, which write a line to the
 * log through AddEvent and in some cases act on the event. A word goes through Highlight, which
 * turns its position in the spoken text into one in the box and marks it; the read-along and the
 * remembered reading position are then taken from that mark. The start and end of a stream are
 * reported to control, and the end also closes the reading. While spokenOffset is negative the box
 * does not hold the spoken text, and nothing in it is marked.
 */
#include "MainPrivate.h"
#include "SpVoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <textbox/TextBox.h>

namespace reader {

namespace {

// Stream positions and engine data arrive as variants; integers are written in plain decimal.
QString valueText(const QVariant &value)
{
    // Unsigned values take the unsigned route, so that one above the signed 64-bit maximum is not
    // written as negative. Types not listed, such as strings, use the variant's own conversion.
    switch (value.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

QString field(const char *label, const QString &value)
{
    return QLatin1String(label) + value;
}

// The handlers' long, int and short arguments arrive here: overload resolution prefers an integer
// conversion to building a QVariant.
QString field(const char *label, qint64 value)
{
    return QLatin1String(label) + QString::number(value);
}

QString field(const char *label, const QVariant &value)
{
    return QLatin1String(label) + valueText(value);
}

} // namespace

// Voice must already exist, and a new Voice has to be connected again. Calling this twice for the
// same voice would deliver each event twice. With q as the context, the connections end with the
// window.
void Main::Private::connectVoice()
{
    using platform::SpVoice;
    SpVoice *voice = Voice.get();
    connect(voice, &SpVoice::StartStream, q, [this](long n, const QVariant &p) { Voice_StartStream(n, p); });
    connect(voice, &SpVoice::EndStream, q, [this](long n, const QVariant &p) { Voice_EndStream(n, p); });
    connect(voice, &SpVoice::VoiceChange, q,
        [this](long n, const QVariant &p, const platform::SpObjectToken &t) { Voice_VoiceChange(n, p, t); });
    connect(voice, &SpVoice::Bookmark, q,
        [this](long n, const QVariant &p, const QString &b, long id) { Voice_Bookmark(n, p, b, id); });
    connect(voice, &SpVoice::Word, q,
        [this](long n, const QVariant &p, long c, long l) { Voice_Word(n, p, c, l); });
    connect(voice, &SpVoice::Sentence, q,
        [this](long n, const QVariant &p, long c, long l) { Voice_Sentence(n, p, c, l); });
    connect(
        voice, &SpVoice::Phoneme, q, [this](long n, const QVariant &p, long d, short next, int f, short cur) {
            Voice_Phoneme(n, p, d, next, f, cur);
        });
    connect(voice, &SpVoice::Viseme, q, [this](long n, const QVariant &p, long d, int next, int f, int cur) {
        Voice_Viseme(n, p, d, next, f, cur);
    });
    connect(voice, &SpVoice::AudioLevel, q,
        [this](long n, const QVariant &p, long l) { Voice_AudioLevel(n, p, l); });
    connect(voice, &SpVoice::EnginePrivate, q,
        [this](long n, long p, const QVariant &data) { Voice_EnginePrivate(n, p, data); });
}

void Main::Private::AddEvent(const QStringList &fields)
{
    // The box governs the log line alone; what a handler does besides logging happens either way.
    if (chkShowEvents->isChecked())
        log->AppendLog(QStringLiteral("  Event: ") + fields.join(QStringLiteral(", ")), {});
}

// Marks a spoken word, given by its position in the text handed to the voice. With spokenOffset
// 100, a word at 5 of length 4 covers 105 to 109 of the text as it was when speech began; if ten
// characters have since been typed ahead of it, the mark goes to 115 to 119.
void Main::Private::Highlight(long start, long length)
{
    // The box then holds a file name, not the spoken text; or the text came from the clipboard.
    if (chkSpFlagIsFilename->isChecked() || spokenOffset < 0)
        return;
    if (start < 0 || length < 0) {
        log->AppendLog(
            QStringLiteral("Failed to high light words. This may be caused by too many charaters in the "
                           "main text box."),
            {});
        return;
    }
    // The word is marked beside the person's own caret and selection, where it stands now.
    const std::optional<textbox::TextRange> word
        = spokenEdits.map({ spokenOffset + start, spokenOffset + start + length });
    if (!word) {
        Maintxt->clearMark(); // the person deleted it
        return;
    }
    // Both ends are held to the present length, so the mark cannot reach past the text.
    const qint64 end = Maintxt->textLength();
    const qint64 from = std::min<qint64>(word->start, end);
    Maintxt->setMark(from, std::min<qint64>(word->end, end));
    if (scrollToSpokenWord)
        Maintxt->showMark();
}

// Moving the caret during speech stops the view from following the spoken word, though words are
// still marked. When nothing is spoken, it removes the mark that Voice_EndStream left on the whole
// text.
void Main::Private::Maintxt_CursorMoved()
{
    // Speech never moves the caret: the person did.
    if (control.Speaking())
        scrollToSpokenWord = false;
    else
        Maintxt->clearMark();
}

void Main::Private::Voice_StartStream(long streamNumber, const QVariant &streamPosition)
{
    AddEvent({ QStringLiteral("StartStream"), field("StreamNum=", streamNumber),
        field("StreamPos=", streamPosition) });
    control.StreamStarted();
}

// Closes a reading. In a text of 1000 characters a last word ending at 999 or 1000 stores position
// 0, so one closing character such as a full stop may follow it; a last word ending at 998 stores
// 998. If no word was heard, the remembered position is left alone.
void Main::Private::Voice_EndStream(long streamNumber, const QVariant &streamPosition)
{
    AddEvent({ QStringLiteral("EndStream"), field("StreamNum=", streamNumber),
        field("StreamPos=", streamPosition) });
    // The whole text is marked as read, until the person goes on with it.
    if (!chkSpFlagIsFilename->isChecked() && spokenOffset >= 0) {
        // Read to its end, a file starts from the top next time; a part read, after that part.
        if (lastWordEnd >= 0)
            rememberReadingPosition(lastWordEnd >= Maintxt->textLength() - 1 ? 0 : lastWordEnd);
        Maintxt->setMark(0, Maintxt->textLength());
    }
    // Comes after the block above, which still needs spokenOffset and lastWordEnd.
    forgetSpokenText();
    // The stream has been heard to its end, so a pause handled meanwhile (its end was already on
    // its way) is taken back.
    bool resumed = false;
    if (control.EndResumes()) {
        // An error is caught here so that control still hears of the stream's end below.
        try {
            Voice->Resume();
            resumed = true;
        } catch (const platform::SpError &error) {
            log->AppendLog(QStringLiteral("Speak Error: "), error.description());
        }
    }
    // When Resume failed, resumed is still false, and control learns that the voice was not set
    // going again.
    control.StreamEnded(resumed);
}

void Main::Private::Voice_VoiceChange(
    long streamNumber, const QVariant &streamPosition, const platform::SpObjectToken &voice)
{
    const QString description = voice.GetDescription(0);
    AddEvent({ QStringLiteral("VoiceChange"), field("StreamNum=", streamNumber),
        field("StreamPos=", streamPosition), field("Token=", description) });
    // The list's item data holds the token ids. A voice that is not in the list gives -1 and
    // leaves the selection alone.
    const int index = VoiceCB->findData(voice.Id());
    if (index >= 0)
        VoiceCB->setCurrentIndex(index);
}

void Main::Private::Voice_Bookmark(
    long streamNumber, const QVariant &streamPosition, const QString &bookmark, long bookmarkId)
{
    AddEvent({ QStringLiteral("BookMark"), field("StreamNumber=", streamNumber),
        field("StreamPosition=", streamPosition), field("Bookmark=", bookmark),
        field("BookmarkId=", bookmarkId) });
}

void Main::Private::Voice_Word(
    long streamNumber, const QVariant &streamPosition, long characterPosition, long length)
{
    AddEvent({ QStringLiteral("Word"), field("StreamNum=", streamNumber), field("StreamPos=", streamPosition),
        field("Pos=", characterPosition), field("Length=", length) });
    // Highlight runs first, because its mark shows whether the word is still in the box.
    Highlight(characterPosition, length);
    if (Maintxt->hasMark() && spokenOffset >= 0) {
        // Taken from the mark and not from the event: these positions count in the box's present
        // text, which is what the reading position must refer to.
        lastWordStart = Maintxt->markStart();
        lastWordEnd = Maintxt->markEnd();
        readAlong->wordSpoken(Maintxt->markStart(), Maintxt->markEnd() - Maintxt->markStart());
    }
}

// Sentences are only logged; the marking follows the words alone.
void Main::Private::Voice_Sentence(
    long streamNumber, const QVariant &streamPosition, long characterPosition, long length)
{
    AddEvent({ QStringLiteral("Sentence"), field("StreamNum=", streamNumber),
        field("StreamPos=", streamPosition), field("Pos=", characterPosition), field("Length=", length) });
}

void Main::Private::Voice_Phoneme(long streamNumber, const QVariant &streamPosition, long /*duration*/,
    short nextPhoneId, int feature, short currentPhoneId)
{
    // The duration is left out of this line, unlike the viseme's.
    AddEvent({ QStringLiteral("Phoneme"), field("StreamNumber=", streamNumber),
        field("StreamPosition=", streamPosition), field("NextPhoneId=", nextPhoneId),
        field("Feature=", feature), field("CurrentPhoneId=", currentPhoneId) });
}

void Main::Private::Voice_Viseme(long streamNumber, const QVariant &streamPosition, long duration,
    int nextVisemeId, int feature, int currentVisemeId)
{
    // VisemeType carries the next viseme, VisemeId the current one.
    AddEvent({ QStringLiteral("Viseme"), field("StreamNum=", streamNumber),
        field("StreamPos=", streamPosition), field("Duration=", duration), field("VisemeType=", nextVisemeId),
        field("Feature=", feature), field("VisemeId=", currentVisemeId) });
}

void Main::Private::Voice_AudioLevel(long streamNumber, const QVariant &streamPosition, long audioLevel)
{
    AddEvent({ QStringLiteral("AudioLevel"), field("StreamNumber=", streamNumber),
        field("StreamPosition=", streamPosition), field("AudioLevel=", audioLevel) });
}

void Main::Private::Voice_EnginePrivate(long streamNumber, long streamPosition, const QVariant &engineData)
{
    AddEvent({ QStringLiteral("EnginePrivate"), field("StreamNumber=", streamNumber),
        field("StreamPosition=", qint64(streamPosition)), field("lParam=", engineData) });
}

} // namespace reader
