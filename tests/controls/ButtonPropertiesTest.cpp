/*
 * Checks how vxbutton takes its properties from a property bag, writes them back, and adjusts some
 * of them when others change. The helpers load and written carry values in and out, so a round
 * trip is a load from one button's written values into another. A property equal to its stored
 * default is left out on writing, and setButtonStyle also resets colours, the focus rectangle and,
 * for some styles, the colour scheme.
 */
#include <ButtonColours.h>
#include <PropertyBag.h>
#include <QApplication>
#include <gtest/gtest.h>
#include <vxbutton.h>

using namespace controls;
using platform::OLE_COLOR;
using platform::systemColor;

namespace {

// Returns what the button would save, so a missing key means that the value equals its default.
QVariantMap written(const vxbutton &button)
{
    const auto bag = platform::makeComObject<platform::PropertyBag>();
    button.WriteProperties(bag.get());
    return bag->values();
}

void load(vxbutton &button, const QVariantMap &stored)
{
    button.Load(platform::makeComObject<platform::PropertyBag>(stored).get());
}

} // namespace

// Compares three starting points: a button never loaded, one loaded from an empty bag and one with
// stored values. The first two differ, for instance in the caption, vxbutton1 against vxbutton,
// and in the font, Tahoma against the host's.
TEST(ButtonProperties, NewLoadedAndWrittenValues)
{
    QWidget host;
    QFont hostFont(QStringLiteral("DejaVu Sans"));
    hostFont.setPointSizeF(11);
    host.setFont(hostFont);

    vxbutton placed(&host);
    EXPECT_EQ(placed.Caption(), QStringLiteral("vxbutton1"));
    EXPECT_EQ(placed.font().family(), QStringLiteral("Tahoma"));

    vxbutton empty(&host);
    load(empty, {});
    EXPECT_EQ(empty.ButtonStyle(), 1);
    EXPECT_FALSE(empty.ShowFocusRect());
    EXPECT_EQ(empty.BackColor(), systemColor(platform::COLOR_BTNFACE));
    EXPECT_EQ(empty.ForeColor(), systemColor(platform::COLOR_BTNTEXT));
    EXPECT_EQ(empty.ForeColorHover(), systemColor(platform::COLOR_BTNTEXT));
    EXPECT_EQ(empty.TooltipBackColor(), systemColor(platform::COLOR_INFOBK));
    EXPECT_EQ(empty.Caption(), QStringLiteral("vxbutton"));
    EXPECT_EQ(empty.PictureAlign(), 1);
    EXPECT_EQ(empty.PictureEffectOnOver(), 1);
    EXPECT_EQ(empty.PictureEffectOnDown(), 2);
    EXPECT_EQ(empty.PictureOpacity(), 255);
    EXPECT_TRUE(empty.UseMaskColor());
    EXPECT_EQ(empty.MaskColor(), 0xE0E0E0u);
    EXPECT_EQ(empty.CaptionAlign(), 1);
    EXPECT_TRUE(empty.isEnabled());
    EXPECT_EQ(empty.font(), hostFont) << "the host's ambient font";
    // The caption reads "vxbutton" when missing but is left out only as "vxbutton1".
    EXPECT_EQ(written(empty), (QVariantMap { { "Caption", QStringLiteral("vxbutton") } }));

    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // The values come in mixed forms on purpose: a colour as "&H" text, a boolean as the word
    // True, and an opacity of 999 that is held to 255.
    const QVariantMap reader { { "ButtonStyle", 10 }, { "BackColor", "&HFFD1AD" },
        { "Font", tahoma.toString() }, { "PictureEffectOnOver", 0 }, { "PictureEffectOnDown", 0 },
        { "TooltipBackColor", 0 }, { "Caption", QStringLiteral("开始朗读") },
        { "PicturePushOnHover", "True" }, { "Enabled", false }, { "MouseIcon", icon },
        { "PictureOpacity", 999 } };
    vxbutton first(&host);
    load(first, reader);
    EXPECT_EQ(first.ButtonStyle(), 10);
    EXPECT_EQ(first.BackColor(), 0xFFD1ADu);
    EXPECT_EQ(first.font(), tahoma);
    EXPECT_TRUE(first.PicturePushOnHover());
    EXPECT_FALSE(first.isEnabled());
    EXPECT_EQ(first.PictureOpacity(), 255) << "an 8-bit value";
    vxbutton second(&host);
    load(second, written(first));
    // Comparing the written maps covers every stored property at once, including those without a
    // check of their own.
    EXPECT_EQ(written(second), written(first));
    EXPECT_EQ(second.MouseIcon(), icon);
    EXPECT_EQ(second.Caption(), QStringLiteral("开始朗读"));
    EXPECT_FALSE(written(first).contains("ShowFocusRect"));
}

// Each row starts from style 7, to which no row switches, so every one is a real change. The
// stored ForeColor must always give way to the system's button text colour.
TEST(ButtonProperties, StyleChangesApplyTheirSchemeAndDefaults)
{
    const OLE_COLOR face = systemColor(platform::COLOR_BTNFACE);
    struct Case
    {
        int style;
        int schemeBefore;
        int scheme;
        OLE_COLOR back;
        bool focusRect;
    };
    // Styles 5, 11 and 12 keep the scheme they had. In style 5 the scheme also picks BackColor: 1
    // and 2 have their own, while 3 keeps the caller's 0x123456.
    const Case cases[] = {
        { 3, 0, 2, OLE_COLOR(ShiftColor(0xD4D4D4, 0.06)), false },
        { 9, 1, 2, 0xE1D6D5, true },
        { 5, 1, 1, 0xBAD6D4, false },
        { 5, 2, 2, OLE_COLOR(ShiftColor(0xBA9EA0, 0.15)), false },
        { 5, 3, 3, 0x123456, false },
        { 8, 1, 0, 0xFFD1AD, false },
        { 10, 2, 0, 0xFFD1AD, false },
        { 2, 3, 0, 0xE7EBEC, false },
        { 0, 2, 0, face, true },
        { 1, 1, 0, face, true },
        { 11, 1, 1, face, false },
        { 12, 3, 3, face, false },
    };
    for (const Case &c : cases) {
        vxbutton button;
        load(button,
            { { "ButtonStyle", 7 }, { "ColorScheme", c.schemeBefore }, { "BackColor", 0x123456 },
                { "ForeColor", 0xFF } });
        button.setButtonStyle(c.style);
        EXPECT_EQ(button.ColorScheme(), c.scheme) << c.style;
        EXPECT_EQ(button.BackColor(), c.back) << c.style << " " << std::hex << button.BackColor();
        EXPECT_EQ(button.ShowFocusRect(), c.focusRect) << c.style;
        EXPECT_EQ(button.ForeColor(), systemColor(platform::COLOR_BTNTEXT)) << c.style;
    }
    // The table computes some expected colours with ShiftColor, so this pins one by number: 0.06 ×
    // 255 is 15.3, and 212 + 15.3 rounds to 227, or E3.
    EXPECT_EQ(ShiftColor(0xD4D4D4, 0.06), 0xE3E3E3);

    vxbutton button;
    load(button, { { "ButtonStyle", 4 } });
    button.setButtonStyle(4);
    EXPECT_TRUE(button.PicturePushOnHover());
    button.setBackColor(0x00FF00);
    EXPECT_EQ(button.ColorScheme(), 0) << "style 4 keeps its scheme";
    button.setButtonStyle(10);
    // By the table, switching to style 10 already gives this very colour with scheme 0. Setting it
    // again still moves the scheme to 3, so the setter derives it even when the colour stays the
    // same.
    button.setBackColor(0xFFD1AD);
    EXPECT_EQ(button.ColorScheme(), 3) << "derived from BackColor";
    // Values below the range are held at 0, as the loaded 999 was held at 255.
    button.setPictureOpacityOnOver(-4);
    EXPECT_EQ(button.PictureOpacityOnOver(), 0);
}
