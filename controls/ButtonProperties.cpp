/*
 * Moves the push button's properties to and from a property bag through one shared table. Each
 * entry pairs a key with a read and a write function, so loading and saving walk the same list in
 * the same order. Loading also limits the opacities, while saving passes the values on as they
 * are. A new property needs a member in ButtonProperties and a row in the table.
 */
#include "ButtonProperties.h"

#include <PropertyBag.h>
#include <functional>

namespace controls {
namespace {

// One stored property: its key and how it moves between the bag and the properties.
struct Field
{
    // Kept as a bare pointer, also inside the functions built by field, so the text must outlive
    // the table; string literals do.
    const char *key;
    std::function<void(platform::IPropertyBag *, ButtonProperties &)> read;
    std::function<void(platform::IPropertyBag *, const ButtonProperties &)> write;
};

// T is deduced from the member pointer, so the conversion on reading matches the member's type.
// The absent value comes from a default-constructed ButtonProperties: changing an initial value
// there changes the default handed over in both directions.
template <typename T> Field field(const char *key, T ButtonProperties::*member)
{
    const QVariant absent = QVariant::fromValue(ButtonProperties {}.*member);
    return { key,
        [key, member, absent](platform::IPropertyBag *bag, ButtonProperties &p) {
            p.*member = platform::ReadProperty(bag, QLatin1String(key), absent).template value<T>();
        },
        [key, member, absent](platform::IPropertyBag *bag, const ButtonProperties &p) {
            platform::WriteProperty(bag, QLatin1String(key), QVariant::fromValue(p.*member), absent);
        } };
}

// The caption's absent value differs between reading and writing.
Field captionField()
{
    // Reading hands over the struct's default, vxbutton, and writing hands over vxbutton1, so an
    // untouched caption differs from the default used for writing.
    const QString key = QStringLiteral("Caption");
    return { "Caption",
        [key](platform::IPropertyBag *bag, ButtonProperties &p) {
            p.Caption = platform::ReadProperty(bag, key, ButtonProperties {}.Caption).toString();
        },
        [key](platform::IPropertyBag *bag, const ButtonProperties &p) {
            platform::WriteProperty(bag, key, p.Caption, WrittenCaptionAbsent);
        } };
}

const std::vector<Field> &fields()
{
    using P = ButtonProperties;
    // Built on the first call and kept. The keys are the stored names, so renaming one cuts the
    // link to values saved under the old name.
    static const std::vector<Field> table {
        field("ButtonStyle", &P::ButtonStyle),
        field("ShowFocusRect", &P::ShowFocusRect),
        field("BackColor", &P::BackColor),
        captionField(),
        field("ForeColor", &P::ForeColor),
        field("ForeColorHover", &P::ForeColorHover),
        field("Mode", &P::Mode),
        field("Value", &P::Value),
        field("MousePointer", &P::MousePointer),
        field("HandPointer", &P::HandPointer),
        field("MouseIcon", &P::MouseIcon),
        field("PictureNormal", &P::PictureNormal),
        field("PictureHot", &P::PictureHot),
        field("PictureDown", &P::PictureDown),
        field("PictureAlign", &P::PictureAlign),
        field("PictureEffectOnOver", &P::PictureEffectOnOver),
        field("PictureEffectOnDown", &P::PictureEffectOnDown),
        field("PicturePushOnHover", &P::PicturePushOnHover),
        field("PictureShadow", &P::PictureShadow),
        field("PictureOpacity", &P::PictureOpacity),
        field("PictureOpacityOnOver", &P::PictureOpacityOnOver),
        field("DisabledPictureMode", &P::DisabledPictureMode),
        field("CaptionEffects", &P::CaptionEffects),
        field("UseMaskColor", &P::UseMaskColor),
        field("MaskColor", &P::MaskColor),
        field("CaptionAlign", &P::CaptionAlign),
        field("ToolTip", &P::ToolTip),
        field("TooltipType", &P::TooltipType),
        field("TooltipIcon", &P::TooltipIcon),
        field("TooltipTitle", &P::TooltipTitle),
        field("TooltipBackColor", &P::TooltipBackColor),
        field("RightToLeft", &P::RightToLeft),
        field("DropDownSymbol", &P::DropDownSymbol),
        field("DropDownSeparator", &P::DropDownSeparator),
        field("ColorScheme", &P::ColorScheme),
    };
    return table;
}

// Opacities are 8-bit values.
void holdOpacities(ButtonProperties &p)
{
    // A stored 300 becomes 255 and -5 becomes 0.
    p.PictureOpacity = std::clamp(p.PictureOpacity, 0, 255);
    p.PictureOpacityOnOver = std::clamp(p.PictureOpacityOnOver, 0, 255);
}

} // namespace

ButtonProperties ReadButtonProperties(platform::IPropertyBag *bag)
{
    ButtonProperties properties;
    for (const Field &f : fields())
        f.read(bag, properties);
    // Clamping comes last because each read overwrites its member.
    holdOpacities(properties);
    return properties;
}

void WriteButtonProperties(platform::IPropertyBag *bag, const ButtonProperties &properties)
{
    for (const Field &f : fields())
        f.write(bag, properties);
}

} // namespace controls
