/*
 * Checks the conversions between a form's stored values and what Qt draws with: OLE colours,
 * twips, and settings held as text. Form text goes through parseFormData into property bags keyed
 * by control name, and ReadProperty then converts a stored value to the type of the default it is
 * given. The bag is also tested without a parser, filled from a map or through WriteProperty.
 */
#include <Desktop.h>
#include <FormData.h>
#include <OleColor.h>
#include <QApplication>
#include <QPalette>
#include <QTemporaryFile>
#include <Twips.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(OleColor, PlainAndSystemColours)
{
    EXPECT_EQ(translateColor(0xC0C0FF), 0xC0C0FF);
    EXPECT_EQ(translateColor(systemColor(COLOR_BTNFACE)),
        fromQColor(QApplication::palette().color(QPalette::Button)));
    EXPECT_EQ(
        translateColor(systemColor(COLOR_WINDOW)), fromQColor(QApplication::palette().color(QPalette::Base)));
    // The high bit marks a system colour and the rest is its index; 0x40 is 64, past the last one.
    EXPECT_EQ(translateColor(0x80000040u), -1) << "no such system colour";
    EXPECT_EQ(translateColor(0x01000000u), -1) << "not a colour";
    EXPECT_EQ(toQColor(-1), QColor(Qt::white));
    EXPECT_EQ(toQColor(rgb(19, 97, 156)), QColor(19, 97, 156));
    // Red sits in the low byte: 19 is 0x13, 97 is 0x61 and 156 is 0x9C, giving 0x9C6113.
    EXPECT_EQ(rgb(19, 97, 156), 0x9C6113);
}

TEST(Twips, FifteenToThePixelRounded)
{
    EXPECT_EQ(pixelsFromTwips(9240), 616);
    EXPECT_EQ(pixelsFromTwips(-360), -24);
    // 22 / 15 is about 1.47, which rounds to 1.
    EXPECT_EQ(pixelsFromTwips(22), 1);
    EXPECT_EQ(twipsFromPixels(31), 465);
}

TEST(Desktop, WorkAreaLiesOnTheScreen)
{
    EXPECT_FALSE(desktopWorkArea().isEmpty());
    EXPECT_TRUE(screenRect().contains(desktopWorkArea()));
}

TEST(FormData, ReadsSectionsAndConvertsToTheAbsentType)
{
    FormData data;
    QString error;
    ASSERT_TRUE(parseFormData(
        "; the reader's window\n[UserForm]\nStyle=5\nColorFrom=&HC0C0FF\nMaxButton=False\n"
        "CustomBackColor = &H8000000F\nCaption=\"朗读 精灵\"\nIconSize=banana\n\n[Other]\nA=1\n",
        data, error))
        << error.toStdString();
    IPropertyBag *bag = data.controls["UserForm"].get();
    EXPECT_EQ(ReadProperty(bag, "Style", 0).toInt(), 5);
    EXPECT_EQ(ReadProperty(bag, "ColorFrom", 0x404080u).toUInt(), 0xC0C0FFu);
    EXPECT_EQ(ReadProperty(bag, "CustomBackColor", 0u).toUInt(), 0x8000000Fu);
    // The int default asks for the same 32 bits with a sign, so 0x8000000F reads as -2147483633
    // and not as out of range.
    EXPECT_EQ(ReadProperty(bag, "CustomBackColor", 0).toInt(), static_cast<int>(0x8000000Fu));
    EXPECT_FALSE(ReadProperty(bag, "MaxButton", true).toBool());
    EXPECT_EQ(ReadProperty(bag, "Caption", QString()).toString(), QStringLiteral("朗读 精灵"));
    EXPECT_EQ(ReadProperty(bag, "IconSize", 16).toInt(), 16) << "text that does not convert reads as absent";
    EXPECT_EQ(ReadProperty(bag, "ThemeColor", 6).toInt(), 6);
    EXPECT_EQ(ReadProperty(data.controls["Other"].get(), "A", 0).toInt(), 1);

    const auto written = makeComObject<PropertyBag>();
    // A value equal to its default is not stored, so only ThemeColor (0 against 6) appears among
    // the keys.
    WriteProperty(written.get(), "Style", 0, 0);
    WriteProperty(written.get(), "ThemeColor", 0, 6);
    EXPECT_EQ(written->values().keys(), QStringList { "ThemeColor" });
    // The name is already held, so 6 must overwrite the 0 even though it is the default. Reading
    // back with default 0 would expose a stale or dropped entry.
    WriteProperty(written.get(), "ThemeColor", 6, 6);
    EXPECT_EQ(ReadProperty(written.get(), "ThemeColor", 0).toInt(), 6)
        << "the default replaces what was held";
}

TEST(PropertyBag, StoredValuesConvertToTheDefaultsTypeOrReadAsTheDefault)
{
    struct Case
    {
        QVariant stored;
        QVariant defaultValue;
        QVariant read;
    };
    // Hex text must fit the target: &HFFFFFFFF fills 32 bits, &H100000000 needs a 33rd and gives
    // the default. Likewise 70000 is over a short's 32767, while -300 fits.
    const Case cases[] = {
        { "&HFFFFFFFF", 0u, 0xFFFFFFFFu },
        { "&H100000000", 0u, 0u },
        { "&HFFFFFFFFFFFFFFFF", 7, 7 },
        { "-1", false, true },
        { "yes", false, false },
        { "70000", QVariant::fromValue<short>(3), QVariant::fromValue<short>(3) },
        { "-300", QVariant::fromValue<short>(3), QVariant::fromValue<short>(-300) },
        { 0xC0C0FF, 0u, 0xC0C0FFu },
        { QVariantList { 1 }, 16, 16 },
        { "1.5", 0.0, 1.5 },
    };
    for (const Case &c : cases) {
        const auto bag = makeComObject<PropertyBag>(QVariantMap { { "Value", c.stored } });
        const QVariant read = ReadProperty(bag.get(), "Value", c.defaultValue);
        EXPECT_EQ(read, c.read) << c.stored.toString().toStdString();
        // QVariant compares numbers across types, so an int 3 would equal a short 3; the type
        // needs its own check.
        EXPECT_EQ(read.metaType(), c.defaultValue.metaType()) << c.stored.toString().toStdString();
    }
}

TEST(FormData, BadInputIsAnErrorNamingTheLine)
{
    FormData data;
    // Indexing alone creates the key, which is enough to show whether a failed parse cleared the
    // map.
    data.controls["Kept"];
    QString error;
    EXPECT_FALSE(parseFormData("[UserForm]\nStyle=5\nthis is not a setting\n", data, error));
    EXPECT_EQ(error, "line 3: expected [Control] or Key=Value");
    EXPECT_TRUE(data.controls.contains("Kept")) << "nothing is replaced by a failed read";
    // A setting ahead of any section header belongs to no control.
    EXPECT_FALSE(parseFormData("Style=5\n", data, error));
    EXPECT_FALSE(loadFormData("/nonexistent/Main.frm", data, error));
    EXPECT_TRUE(error.startsWith("/nonexistent/Main.frm: "));

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // CRLF line ends must read the same as plain LF.
    file.write("[UserForm]\r\nStyle=3\r\n");
    file.close();
    ASSERT_TRUE(loadFormData(file.fileName(), data, error));
    EXPECT_EQ(ReadProperty(data.controls["UserForm"].get(), "Style", 0).toInt(), 3);
}
