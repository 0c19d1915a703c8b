/*
 * Checks how a long or marked-up text is cut into chunks and how positions in a chunk lead back to
 * the caller's text. A helper drains a chunker into a list, and the tests then compare the
 * sources, the UTF-8 the engine reads and the ranges mapped back. The translator outlives a single
 * call, so what one text sets in it can reach the next.
 */
#include "TextChunker.h"

#include "MarkupTranslator.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
QList<TextChunk> chunksOf(const QString &text, MarkupTranslator *markup)
{
    QList<TextChunk> chunks;
    TextChunker chunker(text, markup);
    while (!chunker.atEnd())
        chunks.append(chunker.next());
    return chunks;
}
} // namespace

TEST(TextChunker, CutsLongTextAtSentenceEndsAndCoversItExactly)
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Sentence number %1 ends here. ").arg(i);
    // The sentences take 6090 UTF-16 units. The 9000 x that follow hold no sentence end, so cuts
    // have to fall inside the run.
    text += QString(9000, u'x') + QStringLiteral("😀") + QString(100, u'y');
    const QList<TextChunk> chunks = chunksOf(text, nullptr);
    ASSERT_GT(chunks.size(), 5);
    qsizetype covered = 0;
    for (const TextChunk &chunk : chunks) {
        EXPECT_EQ(chunk.sourceBegin, covered);
        covered += chunk.source.size();
        EXPECT_LE(chunk.source.size(), 4001);
        // Never between the two halves of a character outside the Basic Multilingual Plane.
        EXPECT_FALSE(chunk.source.back().isHighSurrogate());
    }
    EXPECT_EQ(covered, text.size());
    EXPECT_TRUE(chunks.first().source.endsWith(QStringLiteral("here. ")));
    EXPECT_TRUE(chunks.first().endsSentence);
    EXPECT_FALSE(chunks.at(chunks.size() - 2).endsSentence);
}

TEST(TextChunker, MapsEnginePositionsBackAcrossChunksAndTags)
{
    MarkupTranslator markup;
    const QString text = QString(210, u'a') + QStringLiteral(". <emph>b😀c</emph> &amp; d");
    const QList<TextChunk> chunks = chunksOf(text, &markup);
    ASSERT_EQ(chunks.size(), 2);
    const TextChunk &second = chunks.at(1);
    // Find "b" in what the engine reads: its 1-based code point position.
    const QString engineText = QString::fromUtf8(second.utf8);
    const qsizetype b = engineText.toUcs4().indexOf(U'b') + 1;
    // The b stands at 218: 210 letters, a full stop and space, and a six-unit tag. Three code
    // points from there are four UTF-16 units, because the emoji takes two.
    EXPECT_EQ(second.callerRange(int(b), 3), std::make_pair(long(text.indexOf(u'b')), 4L));
    const qsizetype amp = engineText.toUcs4().indexOf(U';') + 1;
    EXPECT_EQ(second.callerRange(int(amp), 1), std::make_pair(long(text.indexOf(u'&')), 5L));
}

TEST(TextChunker, StartsAChunkAtAMarkAfterASentenceEnd)
{
    MarkupTranslator markup;
    const QString text
        = QStringLiteral("One. <bookmark mark=\"x\"/>Two. <voice required=\"Name=nobody\">Three.</voice>");
    const QList<TextChunk> chunks = chunksOf(text, &markup);
    ASSERT_EQ(chunks.size(), 4);
    EXPECT_TRUE(chunks.at(1).source.startsWith(QStringLiteral("<bookmark")));
    EXPECT_TRUE(chunks.at(2).source.startsWith(QStringLiteral("<voice")));
    EXPECT_EQ(chunks.at(3).source, QStringLiteral("</voice>"));
    // An element open at the end of a chunk is closed there and opened again in the next.
    MarkupTranslator persistent;
    // This call's chunks are dropped; it is made only to leave the rate set in the translator.
    chunksOf(QStringLiteral("<rate speed=\"5\"/>"), &persistent);
    EXPECT_EQ(chunksOf(QStringLiteral("go"), &persistent).first().utf8,
        QByteArray("<prosody rate=\"173%\">go</prosody>"));
}
