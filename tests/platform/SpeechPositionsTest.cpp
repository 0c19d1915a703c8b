/*
 * Checks that the positions carried by speech events point at the right characters of the string
 * the caller passed to Speak. speakToFile runs one text through a fresh voice and returns
 * everything that was recorded; the tests then filter those events by kind and cut text out with
 * offset and length. Plain text, markup, numbers, bookmarks, voice switches and sentences are
 * covered. Offsets refer to the raw input, tags included, so expectations are written as pieces of
 * the original string.
 */
#include "SpeechRecorder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A linear search through the voice's list. An id that is not listed gives a default-constructed
// token rather than a failure here, so it is up to the caller what happens with it.
SpObjectToken voiceWithId(SpVoice &voice, const QString &id)
{
    const SpObjectTokens voices = voice.GetVoices();
    for (long i = 0; i < voices.Count(); ++i) {
        if (voices.Item(i).Id() == id)
            return voices.Item(i);
    }
    return {};
}

// Speaks into a wave file, so events come as fast as the engine makes them.
QList<RecordedEvent> speakToFile(const QString &voiceId, const QString &text, quint32 flags)
{
    // Declared first so that it is destroyed last: the folder is removed after the file pointer,
    // the recorder and the voice are gone.
    QTemporaryDir dir;
    SpVoice voice;
    voice.setVoice(voiceWithId(voice, voiceId));
    // Attached before Speak, because the recorder only sees events raised after it has connected.
    SpeechRecorder recorder(voice);
    auto file = std::make_shared<SpFileStream>();
    file->Open(dir.filePath("words.wav"), SSFMCreateForWrite);
    voice.setAudioOutputStream(file);
    const long stream = voice.Speak(text, flags);
    // Needed even for a synchronous Speak, since the recorder receives events while the event loop
    // runs. EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
    // value; after a time-out the events gathered so far are still returned.
    EXPECT_TRUE(recorder.waitForEnd(stream));
    return recorder.events;
}

// Offsets and lengths count UTF-16 units, as QString does. An emoji outside the basic plane takes
// two, so in the case that starts with one, "hello" begins at 3: two units and a space.
QStringList wordsOf(const QList<RecordedEvent> &events, const QString &text)
{
    QStringList words;
    for (const RecordedEvent &e : events) {
        if (e.kind == "Word")
            words.append(text.mid(e.position, e.length));
    }
    return words;
}
} // namespace

// The text is a UTF-8 literal and is converted to QString before speaking, so positions must not
// be worked out from its bytes.
struct WordCase
{
    const char *voice;
    const char *text;
    quint32 flags;
    // The last words selected; the engine may read symbols before them as words of their own.
    QStringList words;
};

// GoogleTest finds this by its name and signature and uses it to show a failing case as voice and
// text instead of raw bytes.
void PrintTo(const WordCase &c, std::ostream *out)
{
    *out << c.voice << " \"" << c.text << '"';
}

class WordPositions : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(WordPositions, SelectTheSpokenWordsInTheCallersText)
{
    const WordCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QStringList words = wordsOf(speakToFile(c.voice, text, c.flags), text);
    // Compares only the tail: with five words heard and four expected, the list is cut from index
    // 1. If fewer words were heard than expected, the lists differ in size and the check still
    // fails.
    EXPECT_EQ(words.mid(words.size() - c.words.size()), c.words) << words.join(u'|').toStdString();
}

// In the markup cases the tags count towards the offset: after the seven-character speak tag,
// "One" has to be reported at 7, not 0. Broken markup must not swallow words either, so the text
// of a tag that is never closed is expected as a spoken word.
INSTANTIATE_TEST_SUITE_P(SpeechVoice, WordPositions,
    ::testing::Values(WordCase { "gmw/en-US", "Hello brave new world.", SVSFIsNotXML,
                          { "Hello", "brave", "new", "world" } },
        WordCase { "gmw/en-US", "😀 hello there", SVSFIsNotXML, { "hello", "there" } },
        WordCase { "gmw/en-US", "𝒳 and 😀 again", SVSFIsNotXML | SVSFIsXML, { "again" } },
        WordCase { "sit/cmn", "你好，世界。", SVSFIsNotXML, { "你", "好", "世", "界" } },
        WordCase { "gmw/en-US", "a < b & c", SVSFIsNotXML, { "a", "b", "&", "c" } },
        WordCase { "gmw/en-US", "a < b & c", SVSFIsXML, { "a", "b", "&", "c" } },
        WordCase { "gmw/en-US", "<speak>One <mark name=\"m\"/>two.</speak>", SVSFIsXML, { "One", "two" } },
        WordCase { "gmw/en-US",
            "<rate speed=\"5\">Fast words</rate> <volume level=\"50\">quiet</volume> "
            "<pitch middle=\"-3\"/><emph>loud</emph> <silence msec=\"100\"/>end",
            SVSFIsXML, { "Fast", "words", "quiet", "loud", "end" } },
        WordCase { "gmw/en-US", "<rate speed=>broken <b>bold</x> </rate> tail <unclosed", SVSFIsXML,
            { "broken", "bold", "tail", "unclosed" } },
        WordCase { "sit/cmn", "<voice required=\"Name=English (America)\">Good</voice>你好", SVSFIsXML,
            { "Good", "你", "好" } }));

// The engine reads numbers in several word events; each selects the whole number (or date part)
// it reads, never a range shifted into the number and across the space after it.
TEST(SpeechVoice, WordsInNumbersSelectWholeTokens)
{
    const std::pair<const char *, const char *> cases[] = {
        { "gmw/en-US", "word213 and 1234567 end" },
        { "gmw/en-US", "pi is 3.14159 or 1,234,567 and 2.5.1 ok" },
        { "gmw/en-US", "on 2024-05-06 or 12/31/2023 at 12:30 ok" },
        { "sit/cmn", "数字123和2024年5月6日，价格3.5元" },
    };
    for (const auto &[voiceId, utf8] : cases) {
        const QString text = QString::fromUtf8(utf8);
        SCOPED_TRACE(utf8);
        QStringList selected;
        for (const RecordedEvent &e : speakToFile(QLatin1String(voiceId), text, SVSFIsNotXML)) {
            if (e.kind != "Word")
                continue;
            const QString word = text.mid(e.position, e.length);
            selected << word;
            EXPECT_FALSE(word.contains(u' ')) << word.toStdString();
            // True when a selection starts at a digit that follows another digit. In "1234567" a
            // start at the 1 passes and a start at the 2 fails; in "3.14159" a start right after
            // the point passes, as the character before it is no digit. The test for position
            // above 0 keeps the look back inside the text.
            const bool insideNumber
                = e.position > 0 && text.at(e.position).isDigit() && text.at(e.position - 1).isDigit();
            EXPECT_FALSE(insideNumber) << word.toStdString();
        }
        // Without this the loop would pass when no word events came at all.
        EXPECT_GT(selected.size(), 3) << selected.join(u'|').toStdString();
    }
}

TEST(SpeechVoice, RaisesBookmarksWithTheirNumbers)
{
    const QString text
        = "<speak>First sentence.<bookmark mark=\"12\"/> Second <mark name=\"tag\"/>part.</speak>";
    QList<RecordedEvent> marks;
    for (const RecordedEvent &e : speakToFile("gmw/en-US", text, SVSFIsXML)) {
        if (e.kind == "Bookmark")
            marks.append(e);
    }
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].text, "12");
    // For bookmarks the recorder keeps the numeric id in position. The mark "12" gives 12, while
    // "tag" is not a number and gives 0.
    EXPECT_EQ(marks[0].position, 12);
    EXPECT_EQ(marks[1].text, "tag");
    EXPECT_EQ(marks[1].position, 0);
    EXPECT_LT(marks[0].streamPosition, marks[1].streamPosition);
}

TEST(SpeechVoice, RaisesVoiceChangeWhereMarkupSwitchesTheVoice)
{
    const QString text = "Hello.<voice required=\"Name=English (America)\">Good day.</voice> 你好";
    // Voice changes and words go into one list in order of arrival, so the comparison also proves
    // that each change comes before the first word it applies to. The starting voice is announced
    // too, and again once the voice element closes.
    QStringList sequence;
    for (const RecordedEvent &e : speakToFile("sit/cmn", text, SVSFIsXML)) {
        if (e.kind == "VoiceChange")
            sequence.append(e.text);
        else if (e.kind == "Word")
            sequence.append(text.mid(e.position, e.length));
    }
    const QString chinese = "Chinese (Mandarin, latin as English)";
    EXPECT_EQ(
        sequence, QStringList({ chinese, "Hello", "English (America)", "Good", "day", chinese, "你", "好" }));
}

TEST(SpeechVoice, RaisesSentencesWithTheirExtent)
{
    const QString text = "First one here. Second one!\n第三句话。";
    QStringList sentences;
    for (const RecordedEvent &e : speakToFile("sit/cmn", text, SVSFIsNotXML)) {
        if (e.kind == "Sentence")
            sentences.append(text.mid(e.position, e.length));
    }
    // The extent includes the closing punctuation but not the space or line break after it: the
    // first sentence is offset 0, length 15, and the second starts at 16.
    EXPECT_EQ(sentences, QStringList({ "First one here.", "Second one!", "第三句话。" }));
}
