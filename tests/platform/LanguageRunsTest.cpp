#include "LanguageRuns.h"
#include "TextChunker.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A case is written as its runs, "zh:…" or "en:…", separated by " | "; only letters and digits
// are scored, so spaces and punctuation may sit on either side of a switch.
struct Expected
{
    QString text;
    QList<TextLanguage> languages; // one per UTF-16 unit
};

Expected parse(const QString &line)
{
    Expected expected;
    for (const QString &run : line.split(QStringLiteral(" | "))) {
        const TextLanguage language = run.startsWith(u"zh:") ? TextLanguage::Chinese : TextLanguage::Other;
        const QString text = run.mid(3);
        expected.text += text;
        expected.languages += QList<TextLanguage>(text.size(), language);
    }
    return expected;
}

QList<TextLanguage> split(const QString &text, bool markup = false)
{
    QList<TextLanguage> languages;
    TextLanguage previous = TextLanguage::Unknown;
    while (languages.size() < text.size()) {
        const LanguageRun run = languageRunAt(text, languages.size(), previous, markup);
        EXPECT_GT(run.end, languages.size()) << qPrintable(text);
        if (run.end <= languages.size())
            break;
        languages += QList<TextLanguage>(run.end - languages.size(), run.language);
        previous = run.language;
    }
    return languages;
}

// The letters and digits read in the wrong language, as text for a failure message.
QString misread(const QString &line, bool markup = false)
{
    const Expected expected = parse(line);
    const QList<TextLanguage> actual = split(expected.text, markup);
    QString wrong;
    for (qsizetype i = 0; i < expected.text.size(); ++i) {
        if (const qsizetype tag = markup ? markupTagLength(QStringView(expected.text).mid(i)) : 0) {
            i += tag - 1;
            continue;
        }
        if (expected.text.at(i).isLetterOrNumber() && actual.value(i) != expected.languages.at(i))
            wrong += expected.text.at(i);
    }
    return wrong;
}
} // namespace

TEST(LanguageRuns, ReadsEachLetterAndNumberInItsLanguage)
{
    const QStringList cases = {
        "zh:我喜欢 | en:Python 3 | zh:和它的社区。",
        "zh:2026年12月发布了 | en:version 2.1",
        "en:iPhone 15  | zh:很好用",
        "zh:请阅读第3章",
        "en:A4 | zh:纸",
        "en:3D | zh:打印",
        "zh:约 | en:5km",
        "zh:（ | en:English | zh:）",
        "en:Hello, | zh:世界！",
        "zh:他说：“ | en:Hello” | zh:然后走了。",
        "zh:我 | en:a | zh:你",
        "en:Made by  | zh:张伟 | en: in 2026.",
        "en:COVID-19 | zh:疫情",
        "zh:版本 2.1已经发布",
        "zh:。，！",
        "zh:12345",
        "en:http://example.com/a1 | zh:打开",
        "zh:𠀋𠀌 | en:and | zh:𠀍",
        "en:Γειά | zh:你好",
        "zh:价格是￥128，约18美元",
        "zh:２０２６年 | en:ＡＩ",
    };
    for (const QString &line : cases)
        EXPECT_EQ(misread(line), QString()) << qPrintable(line);
}

TEST(LanguageRuns, MarkupDecidesNothingAndGoesWithWhatItOpens)
{
    const QStringList cases = {
        "zh:我<emph>喜欢</emph> | en:<emph>Python</emph>",
        "zh:我&amp;你 | en:<bookmark mark=\"x\"/>and you",
        "en:<voice required=\"Name=Anna\">Hi</voice>",
        "zh:<rate speed=\"5\">你好</rate>",
    };
    for (const QString &line : cases)
        EXPECT_EQ(misread(line, true), QString()) << qPrintable(line);
    // A mark at a switch starts the new run, where the engine reports it.
    const QString text = QStringLiteral("我喜欢<bookmark mark=\"x\"/>Python");
    EXPECT_EQ(languageRunAt(text, 0, TextLanguage::Unknown, true).end, text.indexOf(u'<'));
}

// Lists written blind by someone who had seen neither the rules nor their output. The first one's
// misses were seen while the rules for numbers were written, so only the second one still
// measures what nobody tuned on; neither is ever edited to match the rules.
TEST(LanguageRuns, BlindListScores)
{
    const struct
    {
        const char *path;
        int floorPercent;
    } lists[] = { { LANGUAGE_RUNS_BLIND, 90 }, { LANGUAGE_RUNS_BLIND_2, 80 } };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.path);
        QFile file(QString::fromUtf8(list.path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        int cases = 0;
        int right = 0;
        QStringList wrong;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                continue;
            ++cases;
            const QString misreadText = misread(line);
            if (misreadText.isEmpty())
                ++right;
            else
                wrong.append(line + QStringLiteral("  (misread: ") + misreadText + u')');
        }
        std::printf("%s: %d of %d cases read right (%.1f %%)\n%s\n", list.path, right, cases,
            100.0 * right / std::max(cases, 1), qPrintable(wrong.join(u'\n')));
        EXPECT_GE(cases, 60);
        EXPECT_GE(right * 100, cases * list.floorPercent);
    }
}

TEST(LanguageRuns, ChunksOfASplitReadingCoverTheTextWithTheirVoices)
{
    const LanguageVoices voices { "zh-voice", "en-voice" };
    const QString text = QStringLiteral("Hello 世界。") + QString(300, u'a') + QStringLiteral(". 好");
    TextChunker chunker(text, nullptr, voices);
    QList<TextChunk> chunks;
    while (!chunker.atEnd())
        chunks.append(chunker.next());
    ASSERT_EQ(chunks.size(), 4);
    const QList<QByteArray> ids { "en-voice", "zh-voice", "en-voice", "zh-voice" };
    qsizetype covered = 0;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks.at(i).voiceId, ids.at(i)) << i;
        EXPECT_EQ(chunks.at(i).sourceBegin, covered);
        covered += chunks.at(i).source.size();
    }
    EXPECT_EQ(covered, text.size());
    // Only a run that ends a sentence ends with the engine's pause.
    EXPECT_FALSE(chunks.at(0).endsSentence);
    EXPECT_TRUE(chunks.at(1).endsSentence);
    // Full-width digits reach the engine as digits, at their own places.
    TextChunker wide(QStringLiteral("２０年"), nullptr, voices);
    const TextChunk chunk = wide.next();
    EXPECT_EQ(chunk.utf8, QByteArray("20年"));
    EXPECT_EQ(chunk.callerRange(2, 1), std::make_pair(1L, 1L));
}
