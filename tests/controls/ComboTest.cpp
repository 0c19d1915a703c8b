/*
 * Exercises the XPCombo control from the outside together with the parts it rests on: item
 * parsing, the code table, the list file reader and the drop button pictures. The helpers find the
 * control's inner widgets by object name, so tests can send synthetic mouse and key events to them
 * and watch the resulting signals through QSignalSpy. Most tests walk a table of cases, and the
 * case name or input is streamed into the failure message. Several keep one combo through all
 * their steps, so each expectation depends on the state the earlier steps left, and reordering
 * them changes the expected counts.
 */
#include <DropButtonPictures.h>
#include <ItemCodes.h>
#include <ListFile.h>
#include <OleColor.h>
#include <PropertyBag.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <RunTimeError.h>
#include <XPCombo.h>
#include <gtest/gtest.h>

using namespace controls;

namespace {

// Looks the child up by its object name, so renaming it in the control makes this return null. The
// combo keeps ownership of the widget.
QLineEdit *textField(XPCombo &combo)
{
    return combo.findChild<QLineEdit *>(QStringLiteral("TextField"));
}

QWidget *dropButton(XPCombo &combo)
{
    return combo.findChild<QWidget *>(QStringLiteral("DropButton"));
}

// The list is the view of an inner QComboBox. That child must exist, because its view is fetched
// straight from the lookup result.
QAbstractItemView *listView(XPCombo &combo)
{
    return combo.findChild<QComboBox *>(QStringLiteral("ItemList"))->view();
}

void fill(XPCombo &combo, const QStringList &entries)
{
    for (const QString &entry : entries)
        combo.AddItem(entry);
}

// Turns a thrown RunTimeError into its number, with 0 for a call that returns normally. Other
// exception types pass through and fail the test that made the call.
int errorNumber(const std::function<void()> &call)
{
    try {
        call();
    } catch (const RunTimeError &error) {
        return error.number();
    }
    return 0;
}

} // namespace

// An item splits at its first '=' and counts as having a code only when both sides hold something.
// Otherwise code and text both equal the stored item.
TEST(ComboCodes, ParseItem)
{
    struct Case
    {
        const char *item;
        const char *stored;
        const char *code;
        const char *text;
        bool hasCode;
    };
    // A leading '=' is dropped before anything else is judged: "=abc=" is stored as "abc=" and,
    // with nothing after its '=', stays whole. Outer spaces are trimmed from the stored item,
    // while those around the inner '=' survive there and vanish only from code and text.
    const Case cases[] = {
        { "A1=Red", "A1=Red", "A1", "Red", true },
        { "=abc", "abc", "abc", "abc", false },
        { "abc=", "abc", "abc", "abc", false },
        { "=abc=", "abc=", "abc=", "abc=", false },
        { "a=b=c", "a=b=c", "a", "b=c", true },
        { "  A1  =  Red  ", "A1  =  Red", "A1", "Red", true },
        { "plain", "plain", "plain", "plain", false },
        { "   ", "", "", "", false },
        { "=", "", "", "", false },
    };
    for (const Case &c : cases) {
        const ParsedItem parsed = ParseItem(QString::fromUtf8(c.item));
        EXPECT_EQ(parsed.item, QString::fromUtf8(c.stored)) << c.item;
        EXPECT_EQ(parsed.code, QString::fromUtf8(c.code)) << c.item;
        EXPECT_EQ(parsed.text, QString::fromUtf8(c.text)) << c.item;
        EXPECT_EQ(parsed.hasCode, c.hasCode) << c.item;
    }
}

// The table keeps codes by slot number, 0 to 99, and must move them in step with the list's
// entries when one is inserted or removed.
TEST(ComboCodes, TableOfHundredSlots)
{
    CodeTable codes;
    for (int i = 0; i < 3; ++i)
        codes.append(i, QStringLiteral("c%1").arg(i));
    EXPECT_EQ(codes.highest(), 2);
    // Slots c0, c1, c2 become c0, new, c1, c2, so the highest used slot goes from 2 to 3.
    codes.insert(1, QStringLiteral("new"));
    EXPECT_EQ(codes.code(1), QStringLiteral("new"));
    EXPECT_EQ(codes.code(2), QStringLiteral("c1"));
    EXPECT_EQ(codes.code(3), QStringLiteral("c2"));
    EXPECT_EQ(codes.highest(), 3);
    // Slot 2 is copied over slot 1 and slot 3 over slot 2, which overwrites "new".
    codes.shiftDown(1);
    EXPECT_EQ(codes.code(1), QStringLiteral("c1"));
    EXPECT_EQ(codes.code(2), QStringLiteral("c2"));
    EXPECT_EQ(codes.highest(), 3) << "a removal keeps the highest slot";
    EXPECT_EQ(codes.find(QStringLiteral("C2"), 0, 3), 2) << "ignoring case";
    // "c0" sits in slot 0, before the slot where this search begins, so the result is -1.
    EXPECT_EQ(codes.find(QStringLiteral("c0"), 1, 3), -1);

    // Slot 100 is one past the end: the append is ignored and reading the slot gives an empty
    // string.
    codes.append(100, QStringLiteral("beyond"));
    EXPECT_EQ(codes.code(100), QString());
    // Refills every slot with its own number, replacing what the steps above left, so that later
    // moves can be read off the values.
    for (int i = 0; i < CodeTable::Slots; ++i)
        codes.append(i, QString::number(i));
    // Codes 50 to 98 move up to slots 51 to 99. Slot 99 therefore holds "98", and "99" has no slot
    // left.
    codes.insert(50, QStringLiteral("x"));
    EXPECT_EQ(codes.code(99), QStringLiteral("98")) << "the last code drops out";
    EXPECT_EQ(codes.highest(), 99);
    // Slot 99 is the only one above 98, so its "98" lands on the "97" that the insertion had put
    // there.
    codes.shiftDown(98);
    EXPECT_EQ(codes.code(98), QStringLiteral("98"));
}

// Pins how many Change signals each list operation raises, which a host reacting to Change depends
// on.
TEST(Combo, ChangeCountsOfTheListOperations)
{
    XPCombo combo;
    QSignalSpy change(&combo, &XPCombo::Change);
    QSignalSpy click(&combo, &XPCombo::Click);
    // A combo that was never filled already shows the text "0" with no entry selected.
    EXPECT_EQ(combo.Text(), QStringLiteral("0"));
    EXPECT_EQ(combo.ListIndex(), -1);
    struct Step
    {
        const char *name;
        std::function<void()> act;
        int changes;
        const char *text;
        int listIndex;
    };
    // Adding an entry selects it and raises one Change for the call plus one more if the shown
    // text differs. An empty string adds no entry, which is why "Speakers" then lands at index 2.
    // Selecting raises one Change when the index moves to another entry, even if the text stays
    // equal, and none for the current entry or for -1.
    const Step steps[] = {
        { "add, new text", [&] { combo.AddItem(QStringLiteral("Null Output")); }, 2, "Null Output", 0 },
        { "add, same text", [&] { combo.AddItem(QStringLiteral("Null Output")); }, 1, "Null Output", 1 },
        { "add nothing", [&] { combo.AddItem(QString()); }, 1, "Null Output", 1 },
        { "add Speakers", [&] { combo.AddItem(QStringLiteral("Speakers")); }, 2, "Speakers", 2 },
        { "select a new entry", [&] { combo.setListIndex(0); }, 1, "Null Output", 0 },
        { "select it again", [&] { combo.setListIndex(0); }, 0, "Null Output", 0 },
        { "another entry with the same text", [&] { combo.setListIndex(1); }, 1, "Null Output", 1 },
        { "no selection keeps the text", [&] { combo.setListIndex(-1); }, 0, "Null Output", -1 },
        { "update the shown entry",
            [&] {
                // The expected 3 covers both calls: one Change for selecting a new entry, as in
                // the earlier steps, which leaves two for the update.
                combo.setListIndex(2);
                combo.UpdateItem(QStringLiteral("Phones"), 2);
            },
            3, "Phones", 2 },
        { "remove", [&] { combo.RemoveItem(0); }, 1, "Phones", 1 },
        { "set the text", [&] { combo.setText(QStringLiteral("typed")); }, 1, "typed", 1 },
        { "clear", [&] { combo.Clear(); }, 0, "typed", -1 },
    };
    for (const Step &step : steps) {
        // Each step's count starts from zero, while the click spy is left to add up over all
        // steps.
        change.clear();
        step.act();
        EXPECT_EQ(change.count(), step.changes) << step.name;
        EXPECT_EQ(combo.Text(), QString::fromUtf8(step.text)) << step.name;
        EXPECT_EQ(combo.ListIndex(), step.listIndex) << step.name;
    }
    // Selecting, adding or clearing from code must not look like a user's click.
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(combo.ListCount(), 0);

    // The list is empty after the last step, so even index 0 is out of range.
    EXPECT_EQ(errorNumber([&] { combo.setListIndex(0); }), 380);
    fill(combo, { QStringLiteral("风格1"), QStringLiteral("风格2") });
    // With two entries the accepted range is -1 to 1; both neighbours of that range are refused.
    // RemoveItem reports a bad index with 5 instead of 380.
    EXPECT_EQ(errorNumber([&] { combo.setListIndex(2); }), 380);
    EXPECT_EQ(errorNumber([&] { combo.setListIndex(-2); }), 380);
    EXPECT_EQ(errorNumber([&] { combo.RemoveItem(2); }), 5);
    // The refused calls left the entries as they were.
    EXPECT_EQ(combo.ListCount(), 2);
}

// With codes on, the part before '=' is kept apart from the shown text, and GetItem joins the two
// again.
TEST(Combo, CodesWhenOn)
{
    XPCombo combo;
    combo.setTagCode(true);
    // Entries 0 and 2 share the code A1 on purpose, for the stepping below.
    fill(combo, { QStringLiteral("A1=Red"), QStringLiteral("B2=Green"), QStringLiteral("A1=Crimson") });
    EXPECT_EQ(combo.GetItem(0), QStringLiteral("A1=Red"));
    EXPECT_EQ(combo.GetItem(), QStringLiteral("A1=Crimson")) << "the last entry";
    combo.setListIndex(0);
    EXPECT_EQ(combo.Text(), QStringLiteral("Red"));
    EXPECT_EQ(combo.GetTagCode(), QStringLiteral("A1"));

    // Stepping through the entries that share a code.
    QSignalSpy change(&combo, &XPCombo::Change);
    // Goes in as the index where the search begins and comes back as the one after the hit, so
    // passing it again finds the next match.
    int start = 0;
    // The code is trimmed and compared without regard to case. Entry 0 is already selected, so
    // only the call's closing Change is raised.
    EXPECT_TRUE(combo.SetTagCode(QStringLiteral(" a1 "), start));
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(start, 1);
    // The search begins at 1, passes B2 and finds entry 2. That is the last entry, so start
    // returns to 0 rather than 3.
    EXPECT_TRUE(combo.SetTagCode(QStringLiteral("A1"), start));
    EXPECT_EQ(combo.Text(), QStringLiteral("Crimson"));
    EXPECT_EQ(start, 0) << "after the last entry the search starts over";
    // A code that is not found also takes away the selection and empties the text, in place of
    // keeping the old entry.
    EXPECT_FALSE(combo.SetTagCode(QStringLiteral("Z9"), start));
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), QString());
    EXPECT_EQ(start, 0);
    EXPECT_EQ(change.count(), 1 + 2 + 2) << "each call ends with Change; the text changed twice more";

    // Inserting moves the later codes up; removing moves them down.
    combo.AddItem(QStringLiteral("C3=Blue"), 1);
    EXPECT_EQ(combo.GetItem(1), QStringLiteral("C3=Blue"));
    EXPECT_EQ(combo.GetItem(2), QStringLiteral("B2=Green"));
    // Before this the codes are A1, C3, B2, A1; afterwards C3, B2, A1. If the codes did not move
    // with the texts, Blue would be joined to A1.
    combo.RemoveItem(0);
    EXPECT_EQ(combo.GetItem(0), QStringLiteral("C3=Blue"));
    EXPECT_EQ(combo.GetItem(1), QStringLiteral("B2=Green"));
    combo.UpdateItem(QStringLiteral("D4=Black"), 1);
    EXPECT_EQ(combo.GetItem(1), QStringLiteral("D4=Black"));
    EXPECT_EQ(combo.GetItem(-5), QStringLiteral("C3=Blue")) << "below 0 counts as 0";

    XPCombo plain;
    fill(plain, { QStringLiteral("A1=Red") });
    EXPECT_EQ(plain.GetItem(0), QStringLiteral("A1=Red")) << "codes off: the entry as given";
    EXPECT_EQ(plain.Text(), QStringLiteral("A1=Red"));
    EXPECT_EQ(plain.GetTagCode(), QString());
}

// Entries past the last code slot are still added, but their code is lost.
TEST(Combo, EntriesBeyondTheHundredthHaveNoCode)
{
    XPCombo combo;
    combo.setTagCode(true);
    // Both %1 markers are replaced by the one arg call, giving "k0=v0" up to "k101=v101".
    for (int i = 0; i < 102; ++i)
        combo.AddItem(QStringLiteral("k%1=v%1").arg(i));
    EXPECT_EQ(combo.GetItem(99), QStringLiteral("k99=v99"));
    // The item was still split at '=', so only its text part "v101" remains and the "k101" cannot
    // be recovered.
    EXPECT_EQ(combo.GetItem(101), QStringLiteral("v101"));
    combo.setListIndex(101);
    EXPECT_EQ(combo.GetTagCode(), QString());
}

// An empty line and the end of the buffer both return an empty string, so a caller has to tell
// them apart by pos, which becomes 0 only at the end.
TEST(ComboListFile, NextLineRules)
{
    ListFileBuffer buffer(
        QStringLiteral("; comment\n\nx\r\n") + QString(100, u'a') + QStringLiteral("\nlast"));
    int pos = 0;
    // The comment line shrinks to its ';'. The 100 letters are cut to 80, and the other 20 are
    // skipped instead of coming back as a line of their own.
    const QStringList expected { ";", "", "x", QString(80, u'a'), "last" };
    for (const QString &line : expected) {
        EXPECT_EQ(buffer.NextLine(pos), line);
        EXPECT_NE(pos, 0);
    }
    EXPECT_EQ(buffer.NextLine(pos), QString());
    EXPECT_EQ(pos, 0) << "the end";
}

// Loading takes the code setting from the file's first entry and must not raise Change; saving
// writes GBK text with CRLF line ends.
TEST(ComboListFile, LoadingAndSaving)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("outputs.Txt"));
    struct Case
    {
        const char *name;
        QByteArray file;
        bool loaded;
        QStringList entries;
        bool tagCode;
    };
    // Empty, blank, one-character and ';' lines yield no entry. In the second case "A1=Red" comes
    // first and switches codes on, so "plain" serves as both code and text and reads back as
    // "plain=plain". When "Red" comes first codes stay off and "A1=Blue" remains one text.
    const Case cases[] = {
        { "starts at the fourth line", "; list\r\n\r\nx\r\nFirst\r\nSecond\r\n", true, { "First", "Second" },
            false },
        { "codes from the first entry", "A1=Red\nplain\n;\n   \nB2=Blue", true,
            { "A1=Red", "plain=plain", "B2=Blue" }, true },
        { "first entry without a code", "Red\nA1=Blue\n", true, { "Red", "A1=Blue" }, false },
        { "a long line", QByteArray(100, 'a'), true, { QString(80, u'a') }, false },
        { "GBK text", QByteArray("\xc0\xca\xb6\xc1\r\n"), true, { QStringLiteral("朗读") }, false },
        { "empty", "", false, {}, false },
        { "only short lines", "a\r\n;x\r\n\r\n", false, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope closes the file, which flushes the bytes to disk before the combo
            // reads them.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        XPCombo combo;
        // The spaces around the path must be trimmed, or the file would not be found.
        combo.setFileName(QStringLiteral("  ") + path + QStringLiteral(" "));
        // This entry shows the two outcomes: a successful load replaces it, a failed one leaves it
        // alone. The spy is created afterwards so that the Change signals of this call are not
        // counted.
        combo.AddItem(QStringLiteral("kept"));
        QSignalSpy change(&combo, &XPCombo::Change);
        EXPECT_EQ(combo.LoadedFromFile(), c.loaded);
        EXPECT_EQ(change.count(), 0);
        QStringList entries;
        for (int i = 0; i < combo.ListCount(); ++i)
            entries << combo.GetItem(i);
        EXPECT_EQ(entries, c.loaded ? c.entries : QStringList { "kept" });
        if (c.loaded) {
            EXPECT_EQ(combo.TagCode(), c.tagCode);
            EXPECT_EQ(combo.ListIndex(), -1);
        }
    }

    XPCombo combo;
    // The file still holds the last case's lines; the exact comparison below also proves that
    // saving replaces the old content.
    combo.setFileName(path);
    combo.setTagCode(true);
    fill(combo, { QStringLiteral("A1=朗读"), QStringLiteral("B2 = Blue") });
    combo.SaveToFile();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // "B2 = Blue" is written from its trimmed code and text, so the spaces around '=' are gone.
    EXPECT_EQ(saved.readAll(), QByteArray("A1=\xc0\xca\xb6\xc1\r\nB2=Blue\r\n"));
    XPCombo missing;
    // The folder "none" does not exist. Loading reports false, and saving neither throws nor
    // creates the file.
    missing.setFileName(folder.filePath(QStringLiteral("none/none.Txt")));
    EXPECT_FALSE(missing.LoadedFromFile());
    missing.SaveToFile();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none/none.Txt"))));
}

// At 15 twips to a pixel, 315 twips are 21 pixels and 400 twips are 26.67, rounded to 27.
TEST(Combo, AlwaysAt315TwipsHighAndAt400Wide)
{
    XPCombo combo;
    combo.show();
    const std::pair<QSize, QSize> sizes[] = {
        { { 5, 100 }, { 27, 21 } },
        { { 209, 21 }, { 209, 21 } },
        { { 57, 10 }, { 57, 21 } },
    };
    for (const auto &[asked, given] : sizes) {
        combo.resize(asked);
        EXPECT_EQ(combo.size(), given) << asked.width() << "x" << asked.height();
    }
    // The width is 57 from the last resize. The button spans 38 to 54, leaving two pixels to the
    // right edge.
    EXPECT_EQ(dropButton(combo)->geometry(), QRect(57 - 19, 2, 17, 17));
    // The text field moves up by a pixel per point above 8, rounded to even.
    const std::pair<double, int> tops[] = { { 8, 4 }, { 8.25, 4 }, { 9, 3 }, { 10.5, 2 }, { 11.5, 0 } };
    // 10.5 is 2.5 above 8, which rounds to the even 2 and gives 4 - 2 = 2. 11.5 is 3.5 above,
    // which rounds to 4 and gives 0.
    for (const auto &[points, top] : tops) {
        QFont font = combo.font();
        font.setPointSizeF(points);
        combo.setFont(font);
        EXPECT_EQ(textField(combo)->geometry(), QRect(5, top, 57 - 25, 13)) << points;
    }
}

// The disabled state greys the text field only; the drop button keeps working and a choice still
// takes effect.
TEST(Combo, DisabledStillOpensItsListAndTakesTheChoice)
{
    QWidget host;
    // The host widget owns the combo as its child and deletes it when the test ends.
    auto *combo = new XPCombo(&host);
    combo->setGeometry(10, 10, 209, 21);
    fill(*combo, { QStringLiteral("First"), QStringLiteral("Second") });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_FALSE(combo->Enabled()) << "a new instance";
    EXPECT_TRUE(textField(*combo)->isEnabled());
    // Not a repeat of the initial state: a new instance reports false while its text field is
    // still enabled, and this call is what greys the field.
    combo->setEnabled(false);
    EXPECT_FALSE(textField(*combo)->isEnabled());
    EXPECT_EQ(dropButton(*combo)->grab().toImage().pixelColor(8, 10), QColor(192, 168, 136))
        << "the disabled picture's chevron";

    QSignalSpy change(combo, &XPCombo::Change);
    QSignalSpy click(combo, &XPCombo::Click);
    QSignalSpy mouseDown(combo, &XPCombo::MouseDown);
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
        QTest::mouseClick(textField(*combo), button);
    EXPECT_EQ(click.count(), 0) << "the greyed text field raises nothing";
    EXPECT_EQ(mouseDown.count(), 0);
    // Only a press is sent, since the press alone has to open the list.
    QTest::mousePress(dropButton(*combo), Qt::LeftButton);
    QAbstractItemView *view = listView(*combo);
    QTRY_VERIFY(view->isVisible());
    EXPECT_GE(view->window()->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y() - 1)
        << "the list drops below the box";
    // The window system gives the press's release to the open list, where it must not close it.
    QTest::mouseRelease(view->window(), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(view->isVisible());
    // Adding the entries left "Second" selected, so choosing row 0 really moves the selection and
    // raises the one Change expected below.
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    QTRY_VERIFY(!view->isVisible());
    EXPECT_EQ(combo->Text(), QStringLiteral("First"));
    EXPECT_EQ(combo->ListIndex(), 0);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(click.count(), 0) << "a choice in the list is no click";

    combo->setEnabled(true);
    EXPECT_TRUE(textField(*combo)->isEnabled());
    QTest::mouseClick(textField(*combo), Qt::LeftButton);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(change.count(), 1) << "a click on the text field is no change";
}

// The four pictures are checked pixel by pixel for the chevron, and at sample points for the rest.
TEST(Combo, DropButtonPictures)
{
    const QColor chevron(80, 104, 128);
    const std::vector<QPoint> &pixels = chevronPixels();
    EXPECT_EQ(pixels.size(), 23u);
    // Relies on the picture constants being consecutive, with DropNormal first and DropDisabled
    // last.
    for (int picture = DropNormal; picture <= DropDisabled; ++picture) {
        const QImage image = dropButtonPicture(picture);
        ASSERT_EQ(image.size(), QSize(17, 17));
        const QColor ink = picture == DropDisabled ? QColor(192, 168, 136) : chevron;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x) {
                // The comparison works both ways: each chevron pixel must have the ink colour, and
                // no pixel outside the chevron may have it.
                const bool onChevron = std::find(pixels.begin(), pixels.end(), QPoint(x, y)) != pixels.end();
                EXPECT_EQ(image.pixelColor(x, y) == ink, onChevron) << picture << ": " << x << "," << y;
            }
    }
    EXPECT_EQ(dropButtonPicture(DropNormal).pixelColor(0, 8), QColor(185, 204, 244));
    EXPECT_EQ(dropButtonPicture(DropNormal).pixelColor(1, 1), QColor(208, 223, 253));
    EXPECT_EQ(dropButtonPicture(DropHot).pixelColor(16, 8), QColor(151, 175, 225));
    EXPECT_EQ(dropButtonPicture(DropPressed).pixelColor(0, 8), QColor(133, 146, 216));
    EXPECT_EQ(dropButtonPicture(DropPressed).pixelColor(16, 8), QColor(186, 201, 244));
    EXPECT_EQ(dropButtonPicture(DropDisabled).pixelColor(3, 3), QColor(241, 242, 236));

    XPCombo combo;
    // The event is built by hand and delivered synchronously, so the hot picture can be tested
    // without showing the combo or moving the real pointer.
    QMouseEvent move(
        QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QSignalSpy moves(&combo, &XPCombo::MouseMove);
    QCoreApplication::sendEvent(dropButton(combo), &move);
    EXPECT_EQ(dropButton(combo)->grab().toImage().pixelColor(16, 8), QColor(151, 175, 225)) << "hot";
    EXPECT_EQ(moves.count(), 1);
    // The event's position of 5 pixels times 15 gives 75.
    EXPECT_EQ(moves.first().at(2).toFloat(), 75.0f) << "in twips";
    // Brings back the normal picture; the pixel compared is the same left-edge sample as for
    // DropNormal above.
    combo.ResetPic();
    EXPECT_EQ(dropButton(combo)->grab().toImage().pixelColor(0, 8), QColor(185, 204, 244));
}

TEST(Combo, PropertiesAndTheirStoredData)
{
    XPCombo combo;
    // The temporary bag lives until the end of the full statement, so the raw pointer stays valid
    // throughout Load.
    combo.Load(platform::makeComObject<platform::PropertyBag>().get());
    EXPECT_FALSE(combo.Enabled());
    EXPECT_EQ(combo.Text(), QStringLiteral("0"));
    const auto bag = platform::makeComObject<platform::PropertyBag>();
    // Only values that differ from their defaults are written, so an untouched combo stores
    // nothing.
    combo.WriteProperties(bag.get());
    EXPECT_EQ(bag->values().keys(), QStringList()) << "every value at its default";

    const QVariantMap stored { { "Text", QStringLiteral("12") }, { "BackColor", "&HC0FFFF" },
        { "Locked", true }, { "MaxLength", 5 }, { "ToolTipText", QStringLiteral("输出") },
        { "FieldName", QStringLiteral("Device") }, { "Enabled", true }, { "TagCode", true },
        { "FileName", QStringLiteral("list.Txt") } };
    combo.Load(platform::makeComObject<platform::PropertyBag>(stored).get());
    EXPECT_TRUE(combo.Enabled());
    EXPECT_TRUE(combo.Locked());
    EXPECT_EQ(combo.MaxLength(), 5);
    // The stored number keeps red in its lowest byte: &HC0FFFF is blue C0, green FF and red FF.
    EXPECT_EQ(textField(combo)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    textField(combo)->selectAll();
    // SelText yields the selected text as a number, here "12" as 12, while SelLength counts its
    // characters.
    EXPECT_EQ(combo.SelText(), 12);
    EXPECT_EQ(combo.SelLength(), 2);
    const auto again = platform::makeComObject<platform::PropertyBag>();
    combo.WriteProperties(again.get());
    // Checks that each stored key is written again; the values themselves are not compared here.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_TRUE(again->values().contains(it.key())) << it.key().toStdString();
    // The bag also receives the current selection, which exists because of the selectAll above.
    EXPECT_EQ(again->values().value("SelText"), QStringLiteral("12"));
    combo.setText(QStringLiteral("twelve"));
    textField(combo)->selectAll();
    // Selected text that is no number raises 13 instead of being read as 0.
    EXPECT_EQ(errorNumber([&] { (void)combo.SelText(); }), 13);
    EXPECT_EQ(errorNumber([&] {
        combo.Load(platform::makeComObject<platform::PropertyBag>(QVariantMap { { "ListIndex", 3 } }).get());
    }),
        380)
        << "a stored selection the list does not have";
}

// KeyPress hands its code over by reference: a handler that sets it to 0 drops the key, and any
// other value replaces the typed character.
TEST(Combo, KeysTheHostChangesOrCancels)
{
    XPCombo combo;
    // Removes the initial "0", which would otherwise remain in the compared text.
    combo.setText(QString());
    QObject::connect(&combo, &XPCombo::KeyPress, &combo, [](int &ascii) {
        if (ascii == 'x')
            ascii = 0;
        else if (ascii == 'a')
            ascii = 'b';
    });
    QSignalSpy downs(&combo, &XPCombo::KeyDown);
    QTest::keyClicks(textField(combo), QStringLiteral("axc"));
    EXPECT_EQ(combo.Text(), QStringLiteral("bc"));
    // KeyDown is raised for the dropped 'x' as well, since it does not depend on what KeyPress
    // decides.
    EXPECT_EQ(downs.count(), 3);
}
