/*
 * Fills the lists of frame styles and colours and hands the person's choice on to the frame. A
 * style's index is used as it stands, while a colour's index is translated through ThemeOfEntry.
 */
#include "MainPrivate.h"

#include <XPCombo.h>
#include <vxForms.h>

namespace reader {

namespace {

// "视觉色" is the custom theme 5, made of the frame's own colours; 3 is never offered.
constexpr int ThemeOfEntry[] = { 0, 1, 2, 5, 4 };

} // namespace

void Main::Private::AppearanceListsStartup()
{
    for (const char16_t *entry : { u"风格1", u"风格2", u"风格3", u"风格4", u"风格5", u"风格6" })
        CmbStyle->AddItem(QString::fromUtf16(entry));
    CmbStyle->setListIndex(0);
    // The order must match ThemeOfEntry: the fourth entry, index 3, selects theme 5.
    for (const char16_t *entry : { u"蓝色", u"银色", u"橄榄色", u"视觉色", u"棕色" })
        ThemeColor->AddItem(QString::fromUtf16(entry));
    ThemeColor->setListIndex(0);
}

void Main::Private::CmbStyle_Change()
{
    const int index = CmbStyle->ListIndex();
    if (index >= 0 && index <= 5)
        UserForm->setStyle(index);
}

void Main::Private::ThemeColor_Change()
{
    // An index outside the table, such as -1, leaves the theme as it is.
    const int index = ThemeColor->ListIndex();
    if (index >= 0 && index < int(std::size(ThemeOfEntry)))
        UserForm->setThemeColor(ThemeOfEntry[index]);
}

} // namespace reader
