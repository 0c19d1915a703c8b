/*
 * Drives the reader window's word translation panel and checks its layout, its sliding in and out,
 * and what each typed word brings up. The first fixture works on a window in this process: a word
 * put into Text2 must bring its meaning into Text3. The second copies a child program into a
 * temporary folder, so that the dictionary beside it can be absent or built from a test's own word
 * list, and reads the answers from its standard output. The scale test starts itself again in
 * child processes, one for each scale factor.
 */
#include "ChildReports.h"
#include "TranslationPanel.h"
#include <Desktop.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

namespace {

TEST_F(TranslationPanel, StartsHiddenWithItsControlsInTheFrame)
{
    // Width() and Left() count 15 units to the pixel: 9240 is the 616 pixels that width() gives
    // for the closed window.
    EXPECT_EQ(window->Width(), 9240);
    EXPECT_EQ(button("trans")->Caption(), QStringLiteral("英汉单词翻译"));
    auto *frame = get<QGroupBox>("Frame4");
    EXPECT_EQ(frame->title(), QStringLiteral("英汉翻译"));
    // The panel is not hidden as a widget. Its left edge, in window coordinates, lies at or past
    // the window's right edge, so widening the window is what uncovers it.
    EXPECT_GE(frame->mapTo(window.get(), QPoint()).x(), window->width()) << "out of sight";

    const std::tuple<const char *, QRect> boxes[] = {
        { "Text2", { 144, 16, 233, 25 } },
        { "Text3", { 16, 80, 377, 273 } },
    };
    for (const auto &[name, rect] : boxes) {
        EXPECT_EQ(get<QWidget>(name)->parentWidget(), frame) << name;
        EXPECT_EQ(get<QWidget>(name)->geometry(), rect) << name;
    }
    const std::tuple<const char *, const char *, QPoint> labels[] = {
        { "Label2", "请输入你要翻译的单词：", { 8, 24 } },
        { "Label3", "译意：", { 16, 56 } },
    };
    for (const auto &[name, caption, position] : labels) {
        EXPECT_EQ(get<QLabel>(name)->text(), QString::fromUtf8(caption)) << name;
        EXPECT_EQ(get<QLabel>(name)->pos(), position) << name;
    }
    EXPECT_TRUE(get<QLineEdit>("Text2")->text().isEmpty());
    EXPECT_TRUE(get<QPlainTextEdit>("Text3")->toPlainText().isEmpty());
}

TEST_F(TranslationPanel, TransSlidesThePanelInAndOutAndDriftsLeft)
{
    // Room for the drift: the window opened wide stays on the screen, which the window sees to.
    const QRect area = platform::desktopWorkArea(window.get());
    // The opened window is 15490 / 15, about 1033 pixels wide, and opens about 207 pixels further
    // left. From 230 it spans roughly 23 to 1056, which just fits into 1060.
    if (area.width() < 1060)
        GTEST_SKIP() << "the screen is too narrow for the panel's drift (it runs on the test displays)";
    window->move(area.left() + 230, window->y());
    // Read back after the move, so that the steps below are measured from where the window really
    // is.
    const int left = window->Left();
    get<QLineEdit>("Text2")->setText(QStringLiteral("apple"));
    // Whatever the dictionary answers will do here, since the test only compares it with the text
    // after two cycles.
    const QString meaning = get<QPlainTextEdit>("Text3")->toPlainText();
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        click("trans");
        EXPECT_EQ(window->Width(), 15490);
        // Opening goes 3100 units left and closing comes back only 3000, so each cycle leaves the
        // window 100 further left. The second cycle opens at left - 3200 and closes at left - 200.
        EXPECT_EQ(window->Left(), left - 100 * (cycle - 1) - 3100);
        EXPECT_EQ(button("trans")->Caption(), QStringLiteral("关闭"));
        const QWidget *frame = get<QGroupBox>("Frame4");
        EXPECT_LE(frame->mapTo(window.get(), QPoint(frame->width(), 0)).x(), window->width())
            << "the whole panel is in view";

        click("trans");
        EXPECT_EQ(window->Width(), 9240);
        EXPECT_EQ(window->width(), 616);
        EXPECT_EQ(window->Left(), left - 100 * cycle);
        EXPECT_EQ(button("trans")->Caption(), QStringLiteral("英汉单词翻译"));
    }
    EXPECT_EQ(get<QLineEdit>("Text2")->text(), QStringLiteral("apple")) << "hiding keeps the contents";
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), meaning);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(TranslationPanel, EveryChangeLooksTheWordUpInTheShippedDictionary)
{
    const QString apple = lookUp(QStringLiteral("apple"));
    EXPECT_NE(apple, NotFound);
    EXPECT_TRUE(apple.contains(QStringLiteral("苹果"))) << apple.toStdString();

    // Letter case, outer spaces, punctuation, curly quotes and a possessive must all lead to the
    // entry for "apple", while text with no entry gives the fixed answer. Neighbouring words
    // differ on purpose, because QLineEdit reports a change only when its text really changes.
    const std::pair<const char *, QString> cases[] = {
        { "Apple", apple },
        { "APPLE", apple },
        { "apple ", apple },
        { " apple", apple },
        { "apple.", apple },
        { "\u201capple,\u201d", apple },
        { "apple's", apple },
        { "", NotFound },
        { " . ", NotFound },
        { "zzzzqx", NotFound },
        { "中文", NotFound },
        { "3d", NotFound },
    };
    for (const auto &[word, meaning] : cases)
        EXPECT_EQ(lookUp(QString::fromUtf8(word)), meaning) << word;

    // What the user types into the meaning box lasts until the next change of the word.
    get<QPlainTextEdit>("Text3")->setPlainText(QStringLiteral("my note"));
    // insert() and backspace() edit at the cursor as typing does, where lookUp() replaces the
    // whole text.
    get<QLineEdit>("Text2")->insert(QStringLiteral("a"));
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), NotFound);
    get<QLineEdit>("Text2")->backspace();
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), NotFound) << "the empty word";

    // Typographic apostrophes, runs of spaces and abbreviations' full stops, as text pasted from a
    // document carries them.
    const std::pair<const char16_t *, const char16_t *> spellings[] = {
        { u"don\u2019t", u"don't" },
        { u"o\u2019clock", u"o'clock" },
        { u"give  up", u"give up" },
    };
    for (const auto &[typed, headword] : spellings) {
        const QString meaning = lookUp(QString::fromUtf16(headword));
        // Without this check a headword absent from the dictionary would let both spellings agree
        // on "not found" and the comparison below would prove nothing.
        EXPECT_NE(meaning, NotFound) << QString::fromUtf16(headword).toStdString();
        EXPECT_EQ(lookUp(QString::fromUtf16(typed)), meaning) << QString::fromUtf16(typed).toStdString();
    }
    EXPECT_TRUE(lookUp(QStringLiteral("U.S.")).startsWith(QStringLiteral("美国")));
    EXPECT_TRUE(logLines().isEmpty());
}

// The window looks its dictionary up in its own program folder, so these runs copy a small program
// holding the window, with the dictionary control, into a folder of their own.
class PanelInProgramFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QDir built(QCoreApplication::applicationDirPath());
        // No wvd.dat is copied, so the folder starts without a dictionary until
        // compileDictionary() puts one there.
        for (const char *name : { "reader_panel_child", "Wordvault.ocx" })
            ASSERT_TRUE(
                QFile::copy(built.filePath(QLatin1String(name)), folder.filePath(QLatin1String(name))));
        QFile::setPermissions(folder.filePath(QStringLiteral("reader_panel_child")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Takes one entry per line, with a tab between word and meaning. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void compileDictionary(const QByteArray &wordList) const
    {
        QFile list(folder.filePath(QStringLiteral("words.tsv")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(wordList);
        // Closing flushes the list to disk before the compiler, a separate process, reads it.
        list.close();
        QProcess wvdc;
        wvdc.start(QStringLiteral(WVDC),
            { QStringLiteral("compile"), list.fileName(), folder.filePath(QStringLiteral("wvd.dat")) });
        ASSERT_TRUE(wvdc.waitForFinished(30000));
        ASSERT_EQ(wvdc.exitCode(), 0) << wvdc.readAllStandardError().toStdString();
    }

    // Each word's meaning as the panel showed it, and the event log under "LOG".
    ChildReports typeWords(const QStringList &words) const
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A registry path inside the temporary folder keeps the child's entries apart from those
        // of other runs.
        environment.insert(QStringLiteral("SPEAKDESK_COMPONENT_REGISTRY"),
            folder.filePath(QStringLiteral("components.json")));
        child.setProcessEnvironment(environment);
        child.start(folder.filePath(QStringLiteral("reader_panel_child")), words);
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT.
        EXPECT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        return ChildReports::parse(child.readAllStandardOutput());
    }

    QTemporaryDir folder;
};

TEST_F(PanelInProgramFolder, MissingDictionaryStillLoadsAndFindsNothing)
{
    const ChildReports shown = typeWords({ QStringLiteral("apple"), QStringLiteral("the") });
    EXPECT_EQ(shown.value("apple"), NotFound);
    EXPECT_EQ(shown.value("the"), NotFound);
    // Makes sure the child reported its log at all, so that the empty value checked next means an
    // empty log.
    EXPECT_TRUE(shown.contains("LOG"));
    EXPECT_TRUE(shown.value("LOG").isEmpty()) << "no message and no log line";
}

TEST_F(PanelInProgramFolder, MeaningWithAColonIsShownWhole)
{
    // The first meaning holds a colon followed by a space and another without one; neither may cut
    // it short.
    compileDictionary("ratio\t比率: a:b\napple\t苹果\n");
    const ChildReports shown = typeWords({ QStringLiteral("ratio"), QStringLiteral("Apple") });
    EXPECT_EQ(shown.value("ratio"), QStringLiteral("比率: a:b"));
    EXPECT_EQ(shown.value("Apple"), QStringLiteral("苹果"));
}

// At any scale, opened or closed, the window is wholly on the screen when it fits there, and
// keeps its title bar on the screen when it does not.
TEST_F(TranslationPanel, TheWindowStaysOnTheScreenAtEveryScale)
{
    // Qt reads the scale factor when the application starts, so each value needs a process of its
    // own. The child enters this same test, skips this branch and does the real checks.
    if (!isChildRun()) {
        for (const char *scale : { "1", "1.5", "2" }) {
            SCOPED_TRACE(scale);
            EXPECT_TRUE(runThisTestInChild({ QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(scale) }));
        }
        return;
    }
    window->show();
    const QRect area = platform::desktopWorkArea(window.get());
    // Judges each axis by itself. Where the frame fits, both of its edges must lie inside the work
    // area; where it is too large, its left or top edge must sit exactly on the area's edge.
    const auto onScreen = [&] {
        const QRect frame = window->frameGeometry();
        const bool fitsAcross = frame.width() <= area.width();
        const bool fitsDown = frame.height() <= area.height();
        return (fitsAcross ? frame.left() >= area.left() && frame.right() <= area.right() : frame.left() == area.left())
            && (fitsDown ? frame.top() >= area.top() && frame.bottom() <= area.bottom() : frame.top() == area.top());
    };
    EXPECT_TRUE(waitUntil(onScreen)) << "started at " << window->x() << ',' << window->y();
    click("trans");
    EXPECT_TRUE(onScreen()) << "opened at " << window->x() << ',' << window->y();
    click("trans");
    EXPECT_TRUE(onScreen()) << "closed at " << window->x() << ',' << window->y();
}

} // namespace
