/*
 * Makes a button that takes its looks from a property bag through Load() and then ties its Click
 * signal to the given callback.
 */
#include "Buttons.h"

#include <Fonts.h>
#include <PropertyBag.h>
#include <vxbutton.h>

namespace updater {

controls::vxbutton *makeButton(QWidget *parent, const char *name, const QString &caption,
    const QRect &geometry, std::function<void()> Click)
{
    auto *button = new controls::vxbutton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    const QVariantMap stored { { QStringLiteral("ButtonStyle"), 13 }, { QStringLiteral("BackColor"), 0 },
        { QStringLiteral("Font"), controls::tahoma825() }, { QStringLiteral("PictureEffectOnOver"), 0 },
        { QStringLiteral("PictureEffectOnDown"), 0 }, { QStringLiteral("CaptionEffects"), 0 },
        { QStringLiteral("TooltipBackColor"), 0 }, { QStringLiteral("Caption"), caption } };
    // The bag is held by a temporary that lives until this statement ends, so it outlasts the
    // Load() call.
    button->Load(platform::makeComObject<platform::PropertyBag>(stored).get());
    // With the button as context object, the connection and the callback go when the button does.
    QObject::connect(button, &controls::vxbutton::Click, button, std::move(Click));
    return button;
}

} // namespace updater
