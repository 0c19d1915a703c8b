/*
 * Sets up live progress bars at fixed values, one lying bar for each scrolling mode and two
 * upright ones beside them.
 */
#include "ProgressBarSheet.h"

#include <OleColor.h>
#include <QGridLayout>
#include <QLabel>
#include <XP_ProgressBar.h>

namespace {

controls::XP_ProgressBar *bar(QWidget *parent, int orientation, int scrolling, int value)
{
    auto *bar = new controls::XP_ProgressBar(parent);
    bar->setColor(static_cast<platform::OLE_COLOR>(platform::rgb(49, 106, 197)));
    bar->setOrientation(orientation);
    bar->setScrolling(scrolling);
    bar->setShowText(scrolling == 2);
    bar->setValue(value);
    // A nonzero orientation means upright, so the long side changes from width to height.
    bar->setFixedSize(orientation ? QSize(25, 100) : QSize(353, 25));
    return bar;
}

} // namespace

QWidget *progressBarSheet(QWidget *parent)
{
    auto *sheet = new QWidget(parent);
    auto *grid = new QGridLayout(sheet);
    grid->setSpacing(8);
    const char *const modes[] = { "XP_ProgressBar blocks", "continuous", "searching" };
    const int values[] = { 47, 70, 30 };
    for (int scrolling = 0; scrolling < 3; ++scrolling) {
        grid->addWidget(new QLabel(QLatin1String(modes[scrolling])), scrolling, 0);
        grid->addWidget(bar(sheet, 0, scrolling, values[scrolling]), scrolling, 1);
    }
    // Each upright bar spans the three rows, which share its 100 pixels; within a single row it
    // would stretch that row to its full height.
    grid->addWidget(bar(sheet, 1, 0, 60), 0, 2, 3, 1, Qt::AlignTop);
    grid->addWidget(bar(sheet, 1, 1, 35), 0, 3, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(4, 1);
    sheet->adjustSize();
    return sheet;
}
