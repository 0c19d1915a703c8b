/*
 * Builds a grid of still pictures of push buttons, not live controls, so that hot, pressed and
 * focused looks can stand side by side. For each cell sceneOf turns a style number and a column
 * into a ButtonScene, cell renders that scene into a label, and buttonSheet places the label. The
 * cells of the last two rows start from a sceneOf result and change some fields before rendering.
 */
#include "ButtonSheet.h"

#include <ButtonScene.h>
#include <OleColor.h>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <vxbutton.h>

namespace {

using controls::ButtonScene;
using controls::FaceState;

// The columns: a state and the flags that go with it.
struct Column
{
    const char *title;
    FaceState state;
    bool focus;
    bool isDefault;
    bool valueOn;
};

// The normal entry has to stay first, because the extras row takes Columns[0] as its base. Focus
// and default keep FaceState::Normal, so each differs from normal by a single flag.
constexpr Column Columns[] = {
    { "normal", FaceState::Normal, false, false, false },
    { "hot", FaceState::Hot, false, false, false },
    { "pressed", FaceState::Pressed, false, false, false },
    { "disabled", FaceState::Disabled, false, false, false },
    { "focus", FaceState::Normal, true, false, false },
    { "default", FaceState::Normal, false, true, false },
};

QImage pictureSample()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the whole square is filled before the disc goes on
    // it.
    picture.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 140, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 12, 12);
    return picture;
}

// A button of a style as a newly placed one of that style looks, in one state.
ButtonScene sceneOf(int style, const Column &column, const QFont &font)
{
    // A real button gives the style's defaults (colours, focus rectangle).
    controls::vxbutton button;
    // The style goes in before anything is read back, since the scheme and colours taken below are
    // to be those of this style.
    button.setButtonStyle(style);
    ButtonScene scene;
    scene.face.width = 92;
    scene.face.height = 33;
    scene.face.style = button.ButtonStyle();
    scene.face.scheme = button.ColorScheme();
    scene.face.state = column.state;
    scene.face.hasFocus = column.focus;
    scene.face.isDefault = column.isDefault;
    // On in every scene, so the focus column differs from the normal one by hasFocus alone.
    scene.face.showFocusRect = true;
    scene.face.back = platform::translateColor(button.BackColor());
    scene.face.fore = platform::translateColor(button.ForeColor());
    scene.face.foreHover = scene.face.fore;
    scene.face.grayText = platform::translateColor(platform::systemColor(platform::COLOR_GRAYTEXT));
    scene.caption.text = QStringLiteral("开始朗读");
    scene.caption.font = font;
    scene.palette = QApplication::palette();
    return scene;
}

QLabel *cell(const ButtonScene &scene, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The ratio is read once, here; the pixmap is not rendered again if the window later moves to
    // a screen with another ratio.
    label->setPixmap(QPixmap::fromImage(controls::renderButton(scene, parent->devicePixelRatioF())));
    return label;
}

} // namespace

QWidget *buttonSheet(QWidget *parent)
{
    auto *sheet = new QWidget(parent);
    auto *grid = new QGridLayout(sheet);
    grid->setSpacing(6);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    for (int c = 0; c < int(std::size(Columns)); ++c)
        grid->addWidget(new QLabel(QLatin1String(Columns[c].title)), 0, c + 1, Qt::AlignCenter);
    // Row 0 holds the column titles. After the style loop row is 1 + ButtonStyleCount, the row
    // that the Qt-style cells take.
    int row = 1;
    for (int style = 0; style < controls::ButtonStyleCount; ++style, ++row) {
        grid->addWidget(new QLabel(QStringLiteral("vxbutton %1").arg(style)), row, 0);
        for (int c = 0; c < int(std::size(Columns)); ++c)
            grid->addWidget(cell(sceneOf(style, Columns[c], tahoma), sheet), row, c + 1);
    }
    // Style 13 as the desktop's style draws it, whether or not the application counts it native.
    grid->addWidget(new QLabel(QStringLiteral("13 (Qt style)")), row, 0);
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        // Style 2 lends its colours and scheme; the style number is replaced afterwards, because
        // sceneOf fills it from the button.
        ButtonScene scene = sceneOf(2, Columns[c], tahoma);
        scene.face.style = controls::NativeButtonStyle;
        scene.nativeStyle = QApplication::style();
        grid->addWidget(cell(scene, sheet), row, c + 1);
    }
    ++row;
    // Extras: the reader's look with a picture, a drop-down symbol with separator, caption effects.
    grid->addWidget(new QLabel(QStringLiteral("extras")), row, 0);
    const Column normal = Columns[0];
    ButtonScene picture = sceneOf(10, normal, tahoma);
    picture.pictures.normal = pictureSample();
    grid->addWidget(cell(picture, sheet), row, 1);
    // The copy keeps the picture, so this cell differs from the one before it only in the hot
    // state and pushOnHover.
    ButtonScene lifted = picture;
    lifted.face.state = FaceState::Hot;
    lifted.pictures.pushOnHover = true;
    grid->addWidget(cell(lifted, sheet), row, 2);
    ButtonScene symbol = sceneOf(2, normal, tahoma);
    symbol.caption.text = QStringLiteral("选项");
    symbol.caption.dropDownSymbol = 6;
    symbol.caption.dropDownSeparator = true;
    grid->addWidget(cell(symbol, sheet), row, 3);
    ButtonScene effect = sceneOf(5, normal, tahoma);
    effect.caption.effects = 3;
    grid->addWidget(cell(effect, sheet), row, 4);
    ButtonScene wrapped = sceneOf(9, normal, tahoma);
    // This caption is too wide for one line of the 92-pixel face, so the cell shows how a long
    // text is laid out.
    wrapped.caption.text = QStringLiteral("保存为声音文件 Save as wave");
    grid->addWidget(cell(wrapped, sheet), row, 5);
    ButtonScene checked = sceneOf(1, normal, tahoma);
    checked.face.valueOn = true;
    checked.face.state = FaceState::Pressed;
    grid->addWidget(cell(checked, sheet), row, 6);
    sheet->adjustSize();
    return sheet;
}
