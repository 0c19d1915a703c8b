#include "Buttons.h"

#include <Fonts.h>
#include <QPushButton>

namespace updater {

// Stand-in until the skinned push button is available: a plain push button.
QWidget *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
    std::function<void()> Click)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFont(controls::tahoma825());
    QObject::connect(button, &QPushButton::clicked, button, std::move(Click));
    return button;
}

} // namespace updater
