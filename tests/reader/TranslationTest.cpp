#include "ChildReports.h"
#include "ReaderWindow.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <optional>

namespace {

const QString NotFound = QStringLiteral("无");

class TranslationPanel : public ReaderWindow
{
protected:
    QString lookUp(const QString &word) const
    {
        get<QLineEdit>("Text2")->setText(word);
        return get<QPlainTextEdit>("Text3")->toPlainText();
    }
};

TEST_F(TranslationPanel, StartsHiddenWithItsControlsInTheFrame)
{
    EXPECT_EQ(window->Width(), 9240);
    EXPECT_EQ(button("trans")->Caption(), QStringLiteral("英汉单词翻译"));
    auto *frame = get<QGroupBox>("Frame4");
    EXPECT_EQ(frame->title(), QStringLiteral("英汉翻译"));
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
    const int left = window->Left();
    get<QLineEdit>("Text2")->setText(QStringLiteral("apple"));
    const QString meaning = get<QPlainTextEdit>("Text3")->toPlainText();
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        click("trans");
        EXPECT_EQ(window->Width(), 15490);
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

    const std::pair<const char *, QString> cases[] = {
        { "Apple", apple },
        { "APPLE", apple },
        { "apple ", NotFound },
        { " apple", NotFound },
        { "", NotFound },
        { "zzzzqx", NotFound },
        { "中文", NotFound },
        { "3d", NotFound },
    };
    for (const auto &[word, meaning] : cases)
        EXPECT_EQ(lookUp(QString::fromUtf8(word)), meaning) << word;

    // What the user types into the meaning box lasts until the next change of the word.
    get<QPlainTextEdit>("Text3")->setPlainText(QStringLiteral("my note"));
    get<QLineEdit>("Text2")->insert(QStringLiteral("a"));
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), NotFound);
    get<QLineEdit>("Text2")->backspace();
    EXPECT_EQ(get<QPlainTextEdit>("Text3")->toPlainText(), NotFound) << "the empty word";
    EXPECT_TRUE(logLines().isEmpty());
}

// The panel open beside a shown window, reading along with English speech.
class ReadAlong : public TranslationPanel
{
protected:
    void SetUp() override
    {
        TranslationPanel::SetUp();
        window->show();
        useFastEnglishVoice();
    }

    QString word() const { return get<QLineEdit>("Text2")->text(); }
    QString meaning() const { return get<QPlainTextEdit>("Text3")->toPlainText(); }

    // Where a person points at the character at position, in the text box's viewport.
    QPoint pointAt(qsizetype position) const
    {
        Maintxt()->setSelection(position, position);
        const QRect cursor = Maintxt()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return cursor.center() - Maintxt()->viewport()->pos() + QPoint(3, 0);
    }

    bool speakToTheEnd()
    {
        QSignalSpy ended(voice(), &platform::SpVoice::EndStream);
        click("SpeakBtn");
        return ended.wait(60000);
    }
};

TEST_F(ReadAlong, ThePanelShowsEachSpokenWordWithItsHighlightUntilTypingTakesOver)
{
    // Each stop is followed by a silence, and the speech is paused at it: the word stays
    // highlighted while the panel is looked at.
    const QString text = QStringLiteral(
        "The children <silence msec=\"1500\"/> went home. <silence msec=\"1500\"/> The reader's "
        "<silence msec=\"1500\"/> apples fell slowly, <silence msec=\"1500\"/> and that was all.");
    struct Stop
    {
        const char *spoken;
        const char *shown;
    };
    const Stop stops[] = {
        { "children", "children" },
        { "went", "went" },
        { "reader", "reader" },
        { "slowly", "slowly" },
    };
    std::vector<QString> meanings;
    for (const Stop &stop : stops)
        meanings.push_back(lookUp(QString::fromUtf8(stop.shown)));
    EXPECT_TRUE(meanings[1].contains(QStringLiteral("go的过去式"))) << "an inflected form's meaning";
    get<QLineEdit>("Text2")->clear();
    Maintxt()->setPlainText(text);
    click("trans");

    size_t next = 0;
    std::optional<size_t> pausedAt;
    QObject::connect(voice(), &platform::SpVoice::Word, window.get(),
        [&](long, const QVariant &, long start, long length) {
            if (next < std::size(stops)
                && text.mid(start, length).contains(QLatin1String(stops[next].spoken))) {
                click("PauseBtn");
                pausedAt = next++;
            }
        });
    ASSERT_TRUE(speakAndWaitForStart());
    for (size_t i = 0; i < std::size(stops); ++i) {
        SCOPED_TRACE(stops[i].spoken);
        ASSERT_TRUE(waitUntil([&] { return pausedAt == i; }, 30000));
        EXPECT_TRUE(Maintxt()->selectedText().contains(QLatin1String(stops[i].spoken)))
            << "still highlighted";
        EXPECT_TRUE(waitUntil([&] { return word() == QString::fromUtf8(stops[i].shown); }))
            << word().toStdString();
        EXPECT_EQ(meaning(), meanings[i]);
        if (i + 1 < std::size(stops))
            click("PauseBtn");
    }

    // Typing takes over for the rest of this speech.
    QTest::keyClicks(get<QLineEdit>("Text2"), QStringLiteral("s"));
    QSignalSpy ended(voice(), &platform::SpVoice::EndStream);
    click("PauseBtn");
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(word(), QStringLiteral("slowlys"));
    EXPECT_EQ(meaning(), NotFound);

    // The next Speak follows again, to the last word.
    Maintxt()->setPlainText(QStringLiteral("Apples fell."));
    ASSERT_TRUE(speakToTheEnd());
    EXPECT_TRUE(waitUntil([&] { return word() == QStringLiteral("fell"); })) << word().toStdString();
    EXPECT_TRUE(logLines().filter(QStringLiteral("Error")).isEmpty()) << logLines().join(u'\n').toStdString();
}

TEST_F(ReadAlong, ClosedOrUnshownPanelsAreNotFollowed)
{
    Maintxt()->setPlainText(QStringLiteral("Apples fell."));
    ASSERT_TRUE(speakToTheEnd());
    EXPECT_TRUE(word().isEmpty()) << "the panel is closed";

    click("trans");
    window->hide();
    ASSERT_TRUE(speakToTheEnd());
    EXPECT_TRUE(word().isEmpty()) << "the window is not shown";
}

TEST_F(ReadAlong, AWordThePersonPicksInTheTextOpensThePanelWithItsMeaning)
{
    const QString text = QStringLiteral("The children went home, said the reader's friend Anna.");
    Maintxt()->setPlainText(text);
    const auto at = [&text](const char *piece) { return text.indexOf(QLatin1String(piece)); };
    auto *view = Maintxt()->viewport();

    // A double click on "went".
    QTest::mouseDClick(view, Qt::LeftButton, {}, pointAt(at("went") + 1));
    EXPECT_EQ(window->Width(), 15490) << "the panel opened";
    EXPECT_EQ(button("trans")->Caption(), QStringLiteral("关闭"));
    EXPECT_EQ(word(), QStringLiteral("went"));
    EXPECT_EQ(meaning(), lookUp(QStringLiteral("went")));

    struct Pick
    {
        const char *what;
        qsizetype from;
        qsizetype to;
        const char *shown;
    };
    const Pick picks[] = {
        { "a drag over a word and its comma", at("home"), at(" said"), "home" },
        { "a drag over a piece of a word", at("hildren"), at(" went"), "home" },
        { "a drag over two words", at("said"), at(" reader's"), "home" },
        { "a drag over a possessive, shown by its owner", at("reader's"), at(" friend"), "reader" },
        { "a drag over a name", at("Anna"), at("."), "Anna" },
    };
    for (const Pick &pick : picks) {
        SCOPED_TRACE(pick.what);
        // Measured first: finding a point moves the cursor.
        const QPoint from = pointAt(pick.from) - QPoint(3, 0);
        const QPoint to = pointAt(pick.to) - QPoint(3, 0);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        EXPECT_EQ(word(), QString::fromUtf8(pick.shown));
    }

    // The keys that select a word.
    Maintxt()->setFocus();
    Maintxt()->setSelection(at("children"), at("children"));
    QTest::keyClick(Maintxt(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(word(), QStringLiteral("children"));
    EXPECT_EQ(meaning(), lookUp(QStringLiteral("children")));
    EXPECT_EQ(window->Width(), 15490) << "the panel stays open";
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
        for (const char *name : { "reader_panel_child", "Wordvault.ocx" })
            ASSERT_TRUE(
                QFile::copy(built.filePath(QLatin1String(name)), folder.filePath(QLatin1String(name))));
        QFile::setPermissions(folder.filePath(QStringLiteral("reader_panel_child")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void compileDictionary(const QByteArray &wordList) const
    {
        QFile list(folder.filePath(QStringLiteral("words.tsv")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(wordList);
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
        environment.insert(QStringLiteral("SPEAKDESK_COMPONENT_REGISTRY"),
            folder.filePath(QStringLiteral("components.json")));
        child.setProcessEnvironment(environment);
        child.start(folder.filePath(QStringLiteral("reader_panel_child")), words);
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
    EXPECT_TRUE(shown.contains("LOG"));
    EXPECT_TRUE(shown.value("LOG").isEmpty()) << "no message and no log line";
}

TEST_F(PanelInProgramFolder, MeaningWithAColonIsShownWhole)
{
    compileDictionary("ratio\t比率: a:b\napple\t苹果\n");
    const ChildReports shown = typeWords({ QStringLiteral("ratio"), QStringLiteral("Apple") });
    EXPECT_EQ(shown.value("ratio"), QStringLiteral("比率: a:b"));
    EXPECT_EQ(shown.value("Apple"), QStringLiteral("苹果"));
}

} // namespace
