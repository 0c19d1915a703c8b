/*
 * Checks that the translation panel keeps up with the reader: a word being spoken, or one picked
 * with the mouse or keys, appears in Text2 with its meaning in Text3. Spoken words arrive through
 * the voice's Word signal, and the tests wait for the panel, as it may change a little later.
 * Following needs an open panel and a shown window, and typing stops it until the next Speak. The
 * fixture shows the window and sets a fast English voice before each test.
 */
#include "TranslationPanel.h"

#include <QLineEdit>
#include <optional>

namespace {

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
        // The rectangle is in the text box's coordinates and the mouse events go to its viewport,
        // hence the subtraction. The 3 pixels put the point inside the character and not on the
        // edge between two.
        return cursor.center() - Maintxt()->viewport()->pos() + QPoint(3, 0);
    }

    bool speakToTheEnd()
    {
        // Set up before the click, so that the end of a short text cannot pass unseen.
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
            // Start and length count in the whole text, markup included. The bound on next also
            // makes the handler ignore words after the last stop and those of the second speech.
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
        EXPECT_TRUE(markedText().contains(QLatin1String(stops[i].spoken)))
            << "still highlighted";
        EXPECT_TRUE(waitUntil([&] { return word() == QString::fromUtf8(stops[i].shown); }))
            << word().toStdString();
        EXPECT_EQ(meaning(), meanings[i]);
        // The last stop stays paused, so the typing below falls in the middle of the speech.
        if (i + 1 < std::size(stops))
            click("PauseBtn");
    }

    // Typing takes over for the rest of this speech.
    QTest::keyClicks(get<QLineEdit>("Text2"), QStringLiteral("s"));
    QSignalSpy ended(voice(), &platform::SpVoice::EndStream);
    click("PauseBtn");
    ASSERT_TRUE(ended.wait(30000));
    // The rest of the sentence was spoken meanwhile, yet the typed text stands: slowly plus s, for
    // which no meaning is found.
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
    // The panel is open now, so only the hidden window can keep the word away.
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
    // The rows depend on their order: a piece of a word and two words are refused, so the panel
    // keeps home from the first row. Each end is the position after the last character taken, as
    // in 18 to 23 for home and its comma.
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
        // Taking off the 3 pixels puts both points back on the border between characters, so the
        // drag takes no neighbour with it.
        const QPoint to = pointAt(pick.to) - QPoint(3, 0);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        EXPECT_EQ(word(), QString::fromUtf8(pick.shown));
    }

    // The keys that select a word.
    Maintxt()->setFocus();
    // An empty selection sets the cursor before the c, from where the keys extend it over the
    // word.
    Maintxt()->setSelection(at("children"), at("children"));
    QTest::keyClick(Maintxt(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(word(), QStringLiteral("children"));
    EXPECT_EQ(meaning(), lookUp(QStringLiteral("children")));
    EXPECT_EQ(window->Width(), 15490) << "the panel stays open";
}

} // namespace
