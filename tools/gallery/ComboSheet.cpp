/*
 * Shows live combo boxes in a small grid, enabled in the first row and disabled in the second,
 * with pictures of the drop button below them. The helper combo loads the font and other settings
 * from a property bag, then adds the entries, selects one and sets the enabled state.
 */
#include "ComboSheet.h"

#include <DropButtonPictures.h>
#include <PropertyBag.h>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <XPCombo.h>

namespace {

controls::XPCombo *combo(QWidget *parent, int width, const QStringList &entries, bool enabled)
{
    auto *list = new controls::XPCombo(parent);
    QFont songTi(QStringLiteral("宋体"));
    songTi.setPointSizeF(9);
    const QVariantMap stored { { QStringLiteral("Font"), songTi }, { QStringLiteral("Locked"), true } };
    // The holder of the bag is a temporary that lasts until this statement ends, so the pointer
    // stays valid throughout Load.
    list->Load(platform::makeComObject<platform::PropertyBag>(stored).get());
    list->setFixedWidth(width);
    for (const QString &entry : entries)
        list->AddItem(entry);
    // Index 0 needs an entry to point at, so the selection follows the filling.
    list->setListIndex(0);
    if (!enabled)
        list->setEnabled(false);
    return list;
}

} // namespace

QWidget *comboSheet(QWidget *parent)
{
    auto *sheet = new QWidget(parent);
    auto *grid = new QGridLayout(sheet);
    grid->setSpacing(8);
    const QStringList outputs { QStringLiteral("Built-in Audio Analog Stereo"),
        QStringLiteral("Null Output") };
    const QStringList styles { QStringLiteral("风格1"), QStringLiteral("风格2") };
    grid->addWidget(new QLabel(QStringLiteral("XPCombo")), 0, 0);
    grid->addWidget(combo(sheet, 209, outputs, true), 0, 1, Qt::AlignLeft);
    grid->addWidget(combo(sheet, 57, styles, true), 0, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("disabled")), 1, 0);
    grid->addWidget(combo(sheet, 209, outputs, false), 1, 1, Qt::AlignLeft);
    grid->addWidget(combo(sheet, 57, styles, false), 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("drop button")), 2, 0);
    auto *pictures = new QWidget(sheet);
    auto *row = new QHBoxLayout(pictures);
    row->setContentsMargins(0, 0, 0, 0);
    // The loop value is the index here, so the names must follow the order of the constants from
    // DropNormal, as 0, to DropDisabled, as 3.
    const char *const names[] = { "normal", "hot", "pressed", "disabled" };
    for (int picture = controls::DropNormal; picture <= controls::DropDisabled; ++picture) {
        auto *shown = new QLabel(pictures);
        shown->setPixmap(QPixmap::fromImage(controls::dropButtonPicture(picture)));
        shown->setToolTip(QLatin1String(names[picture]));
        row->addWidget(shown);
    }
    row->addStretch();
    grid->addWidget(pictures, 2, 1, 1, 2);
    // Column 3 is empty and takes the spare width, which keeps the other columns together on the
    // left.
    grid->setColumnStretch(3, 1);
    sheet->adjustSize();
    return sheet;
}
