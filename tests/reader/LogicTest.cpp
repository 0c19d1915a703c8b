/*
 * Checks reader logic that needs neither the loaded window nor a voice: log trimming, speak flag
 * bits, format names, English word lookup, save formats and subtitles. The tests share no state:
 * each builds its own input and compares the result with a literal or a table row. Most expected
 * log texts are built from TrimThreshold and TrimAmount, so they follow a change of either limit.
 * The log tests create a QPlainTextEdit, which needs a QApplication to exist first.
 */
#include "AudioFormats.h"
#include "EnglishWord.h"
#include "EventLog.h"
#include "SaveFormats.h"
#include "SpeakFlags.h"
#include "Subtitles.h"

#include <FileSizeLimit.h>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reader;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A log whose text is one line of `length` characters including its CR LF.
struct FilledLog
{
    QPlainTextEdit box;
    EventLog log { &box };

    explicit FilledLog(qsizetype length) { log.AppendLog(QString(length - 2, QLatin1Char('a')), {}); }
};

} // namespace

TEST(EventLog, AppendsBothTextsAndCrLf)
{
    QPlainTextEdit box;
    EventLog log(&box);
    log.AppendLog(QStringLiteral("Speak Error: "), QStringLiteral("无法朗读"));
    log.AppendLog(QStringLiteral("Stop"), {});
    EXPECT_EQ(log.text(), QStringLiteral("Speak Error: 无法朗读\r\nStop\r\n"));
    EXPECT_EQ(log.length(), log.text().size());
}

TEST(EventLog, BreaksInsideTextsBecomeLinesCountedAsCrLf)
{
    QPlainTextEdit box;
    EventLog log(&box);
    // Three kinds of break come in, CR LF, a lone LF and a lone CR, and each must come out as CR
    // LF, so 19 characters become 21. The second text is one null character, which is kept and
    // counted: 21 + 1 + 2 = 24.
    log.AppendLog(QStringLiteral("one\r\ntwo\nthree\rfour"), QString(QChar(0)));
    EXPECT_EQ(log.text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour") + QChar(0) + CrLf);
    EXPECT_EQ(log.length(), log.text().size());
}

TEST(EventLog, TrimsOnlyAboveThreshold)
{
    FilledLog atThreshold(EventLog::TrimThreshold);
    const QString before = atThreshold.log.text();
    // The log is exactly at the limit, so nothing is cut although this line takes it three
    // characters past. The decision rests on the length before the append.
    atThreshold.log.AppendLog(QStringLiteral("x"), {});
    EXPECT_EQ(atThreshold.log.text(), before + QStringLiteral("x\r\n"));

    FilledLog overThreshold(EventLog::TrimThreshold + 1);
    const QString full = overThreshold.log.text();
    overThreshold.log.AppendLog(QStringLiteral("x"), {});
    EXPECT_EQ(overThreshold.log.text(), full.mid(EventLog::TrimAmount) + QStringLiteral("x\r\n"));
}

TEST(EventLog, CutFallsWhereverTheCountEnds)
{
    struct Case
    {
        const char *name;
        // Letters in the first line, without the CR LF that AppendLog adds. With TrimAmount - 1
        // letters the count ends after the CR, with TrimAmount - 2 after the LF, and both logs
        // must then start at the b line.
        qsizetype firstLineText;
        QString expectedStart;
    };
    const Case cases[] = {
        { "inside a line", 20000, QString(20000 - EventLog::TrimAmount, QLatin1Char('a')) + CrLf },
        { "before the line break", EventLog::TrimAmount, CrLf + QLatin1Char('b') },
        // A lone LF left at the start would be a stray line, so the cut takes the whole break.
        { "between CR and LF", EventLog::TrimAmount - 1, QStringLiteral("b") },
        { "after the line break", EventLog::TrimAmount - 2, QStringLiteral("b") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit box;
        EventLog log(&box);
        log.AppendLog(QString(c.firstLineText, QLatin1Char('a')), {});
        // This line alone is longer than the threshold, so the append after it makes the cut
        // however short the first line is.
        log.AppendLog(QString(EventLog::TrimThreshold, QLatin1Char('b')), {});
        log.AppendLog(QStringLiteral("last"), {});
        EXPECT_TRUE(log.text().startsWith(c.expectedStart));
        EXPECT_TRUE(log.text().endsWith(QStringLiteral("b\r\nlast\r\n")));
        EXPECT_EQ(log.length(), log.text().size());
    }
}

TEST(EventLog, StaysBoundedOverManyLines)
{
    QPlainTextEdit box;
    EventLog log(&box);
    const QString line(97, QLatin1Char('z'));
    for (int i = 0; i < 5000; ++i) {
        log.AppendLog(line, QString::number(i));
        // A log above the threshold is cut before the next line goes in, so at most one line can
        // stand above it: 97 letters, up to four digits and CR LF, or 97 + 6 = 103 characters.
        ASSERT_LE(log.length(), EventLog::TrimThreshold + line.size() + 6);
    }
    EXPECT_TRUE(log.text().endsWith(line + QStringLiteral("4999\r\n")));
    EXPECT_EQ(log.length(), log.text().size());
}

TEST(SpeakFlags, SetBitsAndMarkupSwitch)
{
    struct Case
    {
        // Zero clears the bit, while 1, 2 and -1 alike set it. Clearing a bit that is not set must
        // change nothing, as in the last row, where a toggle would give 2.
        int value;
        quint32 flags;
        quint32 bit;
        quint32 expected;
    };
    const Case cases[] = {
        { 1, 0, 1, 1 },
        { 0, 11, 1, 10 },
        { 2, 10, 64, 74 },
        { -1, 0, 32, 32 },
        { 0, 4, 4, 0 },
        { 0, 0, 2, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SetBits(c.value, c.flags, c.bit), c.expected) << c.value << " " << c.flags << " " << c.bit;

    // Bits 8 and 16 replace each other and the lower bits stay: 11 is 8 + 3 and 19 is 16 + 3.
    // Asking for the state already held changes nothing.
    EXPECT_EQ(SetMarkupBits(false, 11), 19u);
    EXPECT_EQ(SetMarkupBits(true, 19), 11u);
    EXPECT_EQ(SetMarkupBits(true, 8), 8u);
    EXPECT_EQ(SetMarkupBits(false, 16), 16u);
}

TEST(AudioFormats, NamesFollowRateThenWidthThenChannels)
{
    // Each rate takes four positions: 8 bit mono, 8 bit stereo, 16 bit mono, 16 bit stereo.
    // Position 18 is four full rates and 2 more, so 16 bit mono at the fifth rate, 22 kHz; 35 is
    // the last place of the ninth, 48 kHz.
    const std::pair<int, const char *> cases[] = {
        { 0, "SAFT8kHz8BitMono" },
        { 1, "SAFT8kHz8BitStereo" },
        { 2, "SAFT8kHz16BitMono" },
        { 7, "SAFT11kHz16BitStereo" },
        { 18, "SAFT22kHz16BitMono" },
        { 28, "SAFT44kHz8BitMono" },
        { 35, "SAFT48kHz16BitStereo" },
    };
    for (const auto &[position, name] : cases)
        EXPECT_EQ(audioFormatName(position), QLatin1String(name)) << position;
    EXPECT_EQ(FirstAudioFormatType + 18, 22);
}

// The word a spoken range or a selection holds, as the translation panel looks it up.
TEST(EnglishWord, TrimsWhatSurroundsOneWordAndRefusesTheRest)
{
    struct Case
    {
        const char16_t *text;
        const char *word; // nullptr: no word
        bool standsAlone;
    };
    // Digits may be part of a word, as in mp3, but 1,234 and '-' hold no letter and are refused. A
    // single apostrophe or hyphen inside a word joins it, a double hyphen does not, and a curly
    // apostrophe is looked up as a straight one.
    const Case cases[] = {
        { u"went", "went", true },
        { u" slowly, ", "slowly", true },
        { u"\u201cHello!\u201d", "Hello", true },
        { u"reader's", "reader's", true },
        { u"o\u2019clock", "o'clock", true },
        { u"(well-known)", "well-known", true },
        { u"mp3", "mp3", true },
        { u"caf\u00e9", "caf\u00e9", true },
        { u"1,234", nullptr, false },
        { u"56.7%", nullptr, false },
        { u"apple pie", nullptr, false },
        { u"a--b", nullptr, false },
        { u"'-'", nullptr, false },
        { u"\u4e2d\u6587", nullptr, false },
        { u"", nullptr, false },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto word = english::wordIn(text, 0, text.size());
        ASSERT_EQ(word.has_value(), c.word != nullptr);
        if (word) {
            EXPECT_EQ(english::lookupForm(text, *word), QString::fromUtf8(c.word));
            EXPECT_EQ(english::standsAlone(text, *word), c.standsAlone);
        }
    }

    // A piece of a word is a word, but not one standing alone; ranges past the text are cut to it.
    const QString text = QStringLiteral("an apple, ripe");
    // Indexes 4 to 7, end excluded, hold ppl; the a at 3 and the e at 7 touch it, so it does not
    // stand alone.
    const auto piece = english::wordIn(text, 4, 7);
    ASSERT_TRUE(piece.has_value());
    EXPECT_EQ(english::lookupForm(text, *piece), QStringLiteral("ppl"));
    EXPECT_FALSE(english::standsAlone(text, *piece));
    const auto last = english::wordIn(text, 10, 100);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, (english::WordSpan { 10, 14 }));
    EXPECT_TRUE(english::standsAlone(text, *last));

}

// What the panel looks up for a typed, selected or spoken text, in the order it tries them.
TEST(EnglishWord, LookupFormsNormaliseWhatIsTypedOrPicked)
{
    struct Case
    {
        const char16_t *typed;
        // In the order of trying; an empty list means there is nothing to look up. A closing full
        // stop may belong to an abbreviation, so apple. is tried with it and then without, while
        // mp3. loses it at once. U.S. also ends as US.
        std::vector<const char *> forms;
    };
    const Case cases[] = {
        { u"apple", { "apple" } },
        { u"apple ", { "apple" } },
        { u"\t apple\u00a0", { "apple" } },
        { u"apple,", { "apple" } },
        { u"apple.", { "apple.", "apple" } },
        { u"\u201capple!\u201d", { "apple" } },
        { u"(apple)", { "apple" } },
        { u"give  up", { "give up" } },
        { u"don\u2019t", { "don't" } },
        { u"\u2018o\u2019clock\u2019", { "o'clock" } },
        { u"reader's", { "reader's", "reader" } },
        { u"it\u2019s", { "it's", "it" } },
        { u"teachers'", { "teachers" } },
        { u"U.S.", { "U.S.", "U.S", "US" } },
        { u"U.S", { "U.S", "U.S.", "US" } },
        { u"e.g.,", { "e.g.", "e.g", "eg" } },
        { u"etc.", { "etc.", "etc" } },
        { u"Dr.", { "Dr.", "Dr" } },
        { u"caf\u00e9.", { "caf\u00e9.", "caf\u00e9" } },
        { u"mp3.", { "mp3" } },
        { u"'s", { "s" } },
        { u" ... ", {} },
        { u"", {} },
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        QStringList expected;
        for (const char *form : c.forms)
            expected.append(QString::fromUtf8(form));
        EXPECT_EQ(english::lookupForms(typed), expected);
    }

    // A selected abbreviation is one word; its full stops join it.
    const QString text = QStringLiteral("the U.S. and e.g. this");
    const auto abbreviation = english::wordIn(text, 4, 8);
    ASSERT_TRUE(abbreviation.has_value());
    EXPECT_EQ(english::lookupForm(text, *abbreviation), QStringLiteral("U.S"));
    EXPECT_FALSE(english::wordIn(text, 0, 8).has_value()) << "two words";
}

TEST(SaveFormats, TypedExtensionWinsThenTheChosenEntryElseWave)
{
    using platform::AudioFileType;
    struct Case
    {
        const char *name;
        // Counts only when the name has no known extension: 3 to 6 then give Mp3, OggVorbis, Opus
        // and Flac, and 1 and 7 give Wave. The extension is read in either case and from the last
        // path part, so dir.mp3/a.Flac is Flac.
        int entry;
        AudioFileType type;
    };
    const Case cases[] = {
        { "a.wav", 3, AudioFileType::Wave },
        { "a.MP3", 2, AudioFileType::Mp3 },
        { "a.ogg", 1, AudioFileType::OggVorbis },
        { "a.opus", 6, AudioFileType::Opus },
        { "dir.mp3/a.Flac", 2, AudioFileType::Flac },
        { "a", 3, AudioFileType::Mp3 },
        { "a.txt", 4, AudioFileType::OggVorbis },
        { "a", 5, AudioFileType::Opus },
        { "a", 6, AudioFileType::Flac },
        { "a", 1, AudioFileType::Wave },
        { "a.mp4", 2, AudioFileType::Wave },
        { "a", 7, AudioFileType::Wave },
    };
    for (const Case &c : cases)
        EXPECT_EQ(saveFileType(QLatin1String(c.name), c.entry), c.type) << c.name << " " << c.entry;
}

// Past an hour SRT counts hours and LRC goes on counting minutes; a sentence's line breaks and
// runs of spaces become single spaces, and a sentence of nothing but space gives no cue.
TEST(Subtitles, TimesAndTextsOfBothFormats)
{
    Subtitles subtitles;
    subtitles.addSentence(0, QStringLiteral("Hello  there.\n"));
    // Only white space, so this takes no cue number and does not end the first cue, which runs on
    // to 6001999.
    subtitles.addSentence(1234, QStringLiteral(" \n "));
    // 6001999 ms is 100 minutes and 1.999 seconds: 01:40:01,999 in SRT and 100:01.99 in LRC, where
    // the last digit is cut off and not rounded up to 02.00.
    subtitles.addSentence(6001999, QStringLiteral("第二句。\r\nNext"));
    subtitles.setEnd(6002500);
    EXPECT_EQ(subtitles.srt(),
        QStringLiteral("1\n00:00:00,000 --> 01:40:01,999\nHello there.\n\n"
                       "2\n01:40:01,999 --> 01:40:02,500\n第二句。 Next\n\n"));
    EXPECT_EQ(subtitles.lrc(), QStringLiteral("[00:00.00]Hello there.\n[100:01.99]第二句。 Next\n"));
}

// Subtitles that the disk takes only in part are a failure, and no file is cut mid-cue: the
// first write of a full disk is short rather than failed.
TEST(Subtitles, AFullDiskIsAFailureAndLeavesNoCutFile)
{
    QTemporaryDir folder;
    Subtitles subtitles;
    for (int i = 0; i < 1000; ++i)
        subtitles.addSentence(i * 1000, QStringLiteral("第%1句，说得很长的一句话。").arg(i));
    subtitles.setEnd(1000 * 1000);
    // Makes sure the limit below is reached: the text must be more than twice the 16 KB allowed
    // there.
    ASSERT_GT(subtitles.srt().toUtf8().size(), 32 * 1024);
    const QString audio = folder.filePath(QStringLiteral("speech.mp3"));
    QString error;
    {
        const FileSizeLimit full(16 * 1024);
        error = subtitles.saveBeside(audio);
    }
    const QString srt = folder.filePath(QStringLiteral("speech.srt"));
    EXPECT_EQ(error, QStringLiteral("Cannot write the subtitles \"%1\": File too large").arg(srt));
    EXPECT_FALSE(QFile::exists(srt));
}
