#include "OleColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <utility>

namespace platform {
namespace {

struct PaletteSource
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Where each system colour comes from in the application palette.
constexpr std::array<PaletteSource, 25> systemColorSources { {
    { QPalette::Active, QPalette::Button }, // scroll bar
    { QPalette::Active, QPalette::Window }, // desktop
    { QPalette::Active, QPalette::Highlight }, // active caption
    { QPalette::Inactive, QPalette::Highlight }, // inactive caption
    { QPalette::Active, QPalette::Window }, // menu
    { QPalette::Active, QPalette::Base }, // window background
    { QPalette::Active, QPalette::Shadow }, // window frame
    { QPalette::Active, QPalette::WindowText }, // menu text
    { QPalette::Active, QPalette::Text }, // window text
    { QPalette::Active, QPalette::HighlightedText }, // caption text
    { QPalette::Active, QPalette::Button }, // active border
    { QPalette::Inactive, QPalette::Button }, // inactive border
    { QPalette::Active, QPalette::Mid }, // application workspace
    { QPalette::Active, QPalette::Highlight }, // highlight
    { QPalette::Active, QPalette::HighlightedText }, // highlight text
    { QPalette::Active, QPalette::Button }, // button face
    { QPalette::Active, QPalette::Dark }, // button shadow
    { QPalette::Disabled, QPalette::Text }, // grey text
    { QPalette::Active, QPalette::ButtonText }, // button text
    { QPalette::Inactive, QPalette::HighlightedText }, // inactive caption text
    { QPalette::Active, QPalette::Light }, // button highlight
    { QPalette::Active, QPalette::Shadow }, // 3-D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 3-D light
    { QPalette::Active, QPalette::ToolTipText }, // tooltip text
    { QPalette::Active, QPalette::ToolTipBase }, // tooltip background
} };

} // namespace

std::int32_t translateColor(OLE_COLOR value)
{
    if (value & SystemColorFlag) {
        const OLE_COLOR index = value & ~SystemColorFlag;
        if (index >= systemColorSources.size())
            return -1;
        const PaletteSource source = systemColorSources[index];
        return fromQColor(QGuiApplication::palette().color(source.group, source.role));
    }
    if (value > 0xFFFFFFu)
        return -1;
    return static_cast<std::int32_t>(value);
}

QColor toQColor(std::int32_t colour)
{
    if (colour < 0)
        return QColor(255, 255, 255);
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

std::int32_t fromQColor(const QColor &colour)
{
    return rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace platform
