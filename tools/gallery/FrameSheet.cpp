/*
 * Fills a grid with small host widgets, each wearing its own frame: a column for each style, a row
 * for each theme, and a last row with theme 0 inactive. framedCell gives a host its title and
 * icon, loads the frame's settings from a property bag and then sends the activation state.
 */
#include "FrameSheet.h"

#include <PropertyBag.h>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <WindowMessages.h>
#include <vxForms.h>

namespace {

// The position is the theme number that framedCell stores as ThemeColor, so the order matters and
// the loop in frameSheet needs all seven entries.
const char *const themeNames[] = { "0 蓝色", "1 银色", "2 橄榄色", "3 灰绿", "4 棕色", "5 自定义", "6 系统" };

// One host window with the frame on it; active unless told otherwise.
QWidget *framedCell(int style, int theme, bool active, QWidget *parent)
{
    auto *host = new QWidget(parent);
    host->setFixedSize(250, 84);
    host->setWindowTitle(QStringLiteral("风格%1 主题%2 朗读精灵 VocalioVar2.1").arg(style + 1).arg(theme));
    host->setWindowIcon(sampleIcon());
    auto *frame = new controls::vxForms(host);
    auto *content = new QLabel(QStringLiteral("请在此输入你要阅读的文本！"), frame);
    content->move(12, 60);
    const auto stored = platform::makeComObject<platform::PropertyBag>(
        QVariantMap { { QStringLiteral("ThemeColor"), theme }, { QStringLiteral("Style"), style },
            { QStringLiteral("BorderStyle"), 0 } });
    frame->Load(stored.get());
    // The hosts are child widgets of the sheet and do not become active windows themselves. The
    // message gives each frame its state directly, so active and inactive looks can appear
    // together.
    platform::sendMessage(platform::windowHandle(host), platform::WM_ACTIVATE,
        active ? platform::WA_ACTIVE : platform::WA_INACTIVE, 0);
    return host;
}

} // namespace

QIcon sampleIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(214, 64, 48));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 28, 28);
    painter.setBrush(Qt::white);
    // The bar is centred on the 32-pixel icon: 13 + 6 + 13 across and 8 + 16 + 8 down.
    painter.drawRect(13, 8, 6, 16);
    return QIcon(pixmap);
}

QWidget *frameSheet(QWidget *parent)
{
    auto *sheet = new QWidget(parent);
    auto *grid = new QGridLayout(sheet);
    grid->setSpacing(8);
    for (int style = 0; style < 6; ++style)
        grid->addWidget(new QLabel(QStringLiteral("Style %1").arg(style)), 0, style + 1, Qt::AlignCenter);
    int row = 1;
    for (int theme = 0; theme < 7; ++theme, ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(themeNames[theme])), row, 0);
        for (int style = 0; style < 6; ++style)
            grid->addWidget(framedCell(style, theme, true, sheet), row, style + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("0 inactive")), row, 0);
    for (int style = 0; style < 6; ++style)
        grid->addWidget(framedCell(style, 0, false, sheet), row, style + 1);
    sheet->adjustSize();
    return sheet;
}
