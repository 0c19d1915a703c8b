#include "SpeechRecorder.h"
#include "WaveFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A sentence written as its runs, "zh:…" or "en:…", separated by " | ".
struct TextRun
{
    bool chinese;
    QString text;
};

QList<TextRun> runsOf(const char *line)
{
    QList<TextRun> runs;
    for (const QString &run : QString::fromUtf8(line).split(QStringLiteral(" | ")))
        runs.append({ run.startsWith(u"zh:"), run.mid(3) });
    return runs;
}

struct Reading
{
    QList<RecordedEvent> events;
    double soundSeconds = 0;
};

Reading read(const QString &voiceId, const QString &text)
{
    QTemporaryDir dir;
    SpVoice voice;
    voice.setVoice(SpObjectToken(voiceId, {}));
    SpeechRecorder recorder(voice);
    auto file = std::make_shared<SpFileStream>();
    const QString path = dir.filePath(QStringLiteral("reading.wav"));
    file->Open(path, SSFMCreateForWrite);
    voice.setAudioOutputStream(file);
    const long stream = voice.Speak(text, SVSFIsNotXML);
    EXPECT_TRUE(recorder.waitForEnd(stream));
    file->Close();
    const WaveFile wave = WaveFile::read(path);
    return { recorder.events, soundSecondsOfS16(wave.data, wave.sampleRate) };
}

// Phonemes (their first letters, as the events give them) that only one of the two languages
// has; "(" starts the engine's own switch to another language, as the Mandarin voice "latin as
// English" does to read its pinyin aloud: "hen three".
const QString EnglishOnly = QStringLiteral("θðɹæʌɪ(");
const QString MandarinOnly = QStringLiteral("χɕʐ(");

const char *const Sentences[] = {
    "zh:我喜欢 | en:Python 3 | zh:和它的社区。",
    "en:Version 2.1 was written by  | zh:张伟 | en:.",
    "zh:会议定于2026年12月3日举行，请准备 | en:A4 | zh:纸。",
    "zh:我 | en:a | zh:你",
    "en:Hello | zh:，世界！",
    "zh:他说：“ | en:Good morning | zh:”，然后走了。",
    "zh:——“ | en:OK",
    "zh:很好，我们走吧。",
};
} // namespace

// Every word is read by the voice of its language: no English phonemes (no tone digits read as
// "three") in a Chinese run, no Mandarin ones in an English run; the words are raised in order at
// exact places of the text, and each starts at a letter or digit of it.
TEST(BilingualReading, ReadsEachRunInItsLanguageWithExactWords)
{
    for (const char *sentence : Sentences) {
        SCOPED_TRACE(sentence);
        QString text;
        QList<bool> chinese;
        for (const TextRun &run : runsOf(sentence)) {
            text += run.text;
            chinese += QList<bool>(run.text.size(), run.chinese);
        }
        const Reading reading = read(QStringLiteral("auto/gmw/en-US"), text);
        long lastWord = -1;
        QString wordText;
        bool wordChinese = false;
        QList<bool> covered(text.size(), false);
        for (const RecordedEvent &e : reading.events) {
            if (e.kind == "Word" || e.kind == "Sentence") {
                ASSERT_GE(e.position, 0);
                ASSERT_LE(e.position + e.length, text.size());
            }
            if (e.kind == "Word") {
                ASSERT_GT(e.length, 0);
                EXPECT_GE(e.position, lastWord) << "words out of order";
                lastWord = e.position;
                wordText = text.mid(e.position, e.length);
                EXPECT_TRUE(wordText.at(0).isLetterOrNumber()) << qPrintable(wordText);
                wordChinese = chinese.at(e.position);
                for (long i = e.position; i < e.position + e.length; ++i)
                    covered[i] = true;
            } else if (e.kind == "Phoneme" && lastWord >= 0) {
                const QChar phoneme(char16_t(e.position));
                EXPECT_FALSE((wordChinese ? EnglishOnly : MandarinOnly).contains(phoneme))
                    << qPrintable(wordText) << " has the phoneme " << qPrintable(QString(phoneme));
            }
        }
        for (qsizetype i = 0; i < text.size(); ++i)
            EXPECT_TRUE(!text.at(i).isLetterOrNumber() || covered.at(i)) << "no word at " << i;
    }
}

// The sound of a mixed sentence is its runs read one by one by their voices: nothing spelled out
// as "Chinese letter", no pinyin read as English, nothing lost at a switch.
TEST(BilingualReading, SoundsAsLongAsItsRunsReadOneByOne)
{
    for (const char *sentence : Sentences) {
        SCOPED_TRACE(sentence);
        QString text;
        double runsSeconds = 0;
        for (const TextRun &run : runsOf(sentence)) {
            text += run.text;
            if (std::any_of(run.text.begin(), run.text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                runsSeconds += read(run.chinese ? QStringLiteral("sit/cmn-Latn-pinyin") : QStringLiteral("gmw/en-US"),
                    run.text)
                                   .soundSeconds;
        }
        const double mixedSeconds = read(QStringLiteral("auto/gmw/en-US"), text).soundSeconds;
        std::printf("%s: %.3f s, runs one by one %.3f s\n", sentence, mixedSeconds, runsSeconds);
        EXPECT_NEAR(mixedSeconds, runsSeconds, runsSeconds * 0.10);
    }
}

// The engine's Mandarin voice "latin as English" keeps its English, and its Chinese is read as
// Mandarin, never as pinyin spelled out in English with tone digits.
TEST(BilingualReading, TheMandarinVoiceLatinAsEnglishSpeaksNoToneDigits)
{
    const QString text = QStringLiteral("很好，我们走吧。Hello");
    const Reading reading = read(QStringLiteral("sit/cmn"), text);
    const Reading pinyin = read(QStringLiteral("sit/cmn-Latn-pinyin"), QStringLiteral("很好，我们走吧。"));
    const Reading english = read(QStringLiteral("sit/cmn"), QStringLiteral("Hello"));
    long word = -1;
    for (const RecordedEvent &e : reading.events) {
        if (e.kind == "Word") {
            word = e.position;
        } else if (e.kind == "Phoneme" && word >= 0 && word < text.indexOf(u'H')) {
            EXPECT_FALSE(EnglishOnly.contains(QChar(char16_t(e.position)))) << word;
        }
    }
    EXPECT_NEAR(reading.soundSeconds, pinyin.soundSeconds + english.soundSeconds,
        (pinyin.soundSeconds + english.soundSeconds) * 0.10);
}

// A switch of language inside a sentence starts no sentence: the subtitles and the read-along
// follow the text's own sentences.
TEST(BilingualReading, SentencesAreTheTextsOwn)
{
    const QString text = QStringLiteral("我喜欢Python 3和它的社区。Hello 世界, again. 你好！");
    QStringList sentences;
    for (const RecordedEvent &e : read(QStringLiteral("auto/gmw/en-US"), text).events) {
        if (e.kind == "Sentence")
            sentences.append(text.mid(e.position, e.length));
    }
    EXPECT_EQ(sentences, QStringList({ "我喜欢Python 3和它的社区。", "Hello 世界, again.", "你好！" }));
}
