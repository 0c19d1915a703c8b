// The combo box's parts: the face, the drop button, the text field and the list beneath.

#include "InputCodes.h"
#include "XPComboPrivate.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <Twips.h>

namespace controls {
namespace {

using platform::pixelsFromTwips;

constexpr int MinimumWidthTwips = 400;
constexpr int HeightTwips = 315;
// This and TextFieldNarrower are taken from the full width. At a width of 2000 twips the button
// starts at 1715, and the field runs from 75 to 1700, ending just short of it.
constexpr int DropButtonLeftFromRight = 285;
constexpr int DropButtonTop = 30;
constexpr int TextFieldLeft = 75;
constexpr int TextFieldTop = 60;
constexpr int TextFieldHeight = 195;
constexpr int TextFieldNarrower = 375;
constexpr int ItemListTop = 30;

// Opens a combo box's list below the box, where the platform's style would lay it over the box
// with the current item on the box's text. A style sheet would say the same at a far greater cost:
// every part of the box would then be drawn by Qt's style sheet style.
class ListBelowStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

double pointSizeOf(const QFont &font)
{
    // A font set in pixels has no point size (Qt gives −1), so it is converted at 96 pixels per
    // inch: 16 pixels make 12 points.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
}

} // namespace

void ComboFace::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::toQColor(fill));
    ApiRectangle(painter, 0, 0, width() - 1, borderHeight - 1, border);
}

void DropButtonPart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QRect(0, 0, DropButtonSize, DropButtonSize), picture);
}

// BackMain has to exist before the button and the field, which take it as parent. Members are
// initialised in the order Impl declares them, not in the order written here.
XPCombo::Impl::Impl(XPCombo *combo)
    : q(combo)
    , ItemList(new QComboBox(combo))
    , BackMain(new ComboFace(combo))
    , DropButton(new DropButtonPart(BackMain))
    , TextField(new QLineEdit(BackMain))
{
    for (int i = 0; i < 4; ++i)
        Img[i] = dropButtonPicture(i);
    ItemList->setObjectName(QStringLiteral("ItemList"));
    BackMain->setObjectName(QStringLiteral("BackMain"));
    DropButton->setObjectName(QStringLiteral("DropButton"));
    TextField->setObjectName(QStringLiteral("TextField"));
    // Only the list drops below the face; the box itself stays beneath it.
    auto *listBelow = new ListBelowStyle;
    // setStyle does not take ownership; as a child of the box the style is deleted with it.
    listBelow->setParent(ItemList);
    ItemList->setStyle(listBelow);
    ItemList->lower();
    q->setMinimumWidth(pixelsFromTwips(MinimumWidthTwips));
    q->setFixedHeight(pixelsFromTwips(HeightTwips));
    BackMain->move(0, 0);
    DropButton->resize(DropButtonSize, DropButtonSize);
    DropButton->picture = Img[DropNormal];
    QPalette window = DropButton->palette();
    DropButton->setAutoFillBackground(true);
    // Qt fills an automatic background with the Window colour, so that role takes the Base colour
    // of text fields.
    window.setColor(QPalette::Window, window.color(QPalette::Base));
    DropButton->setPalette(window);
    TextField->setFrame(false);
    TextField->setText(QStringLiteral("0"));
    TextField->setCursorPosition(0);
    TextField->move(pixelsFromTwips(TextFieldLeft), pixelsFromTwips(TextFieldTop));
    // Without tracking, Qt reports moves only while a button is held, and neither the hot picture
    // nor MouseMove would follow a free pointer.
    for (QWidget *part : { static_cast<QWidget *>(BackMain), static_cast<QWidget *>(DropButton),
             static_cast<QWidget *>(TextField) })
        part->setMouseTracking(true);
    // Focus given to the combo box goes to the text field, where the keys are handled.
    q->setFocusProxy(TextField);
    applyColours(true);
}

void XPCombo::Impl::ArrangeParts()
{
    const int minimum = pixelsFromTwips(MinimumWidthTwips);
    const int height = pixelsFromTwips(HeightTwips);
    // This resize can come back here through resizeEvent; the inner pass finds the size right and
    // does not resize again, which ends the recursion.
    if (q->width() < minimum || q->height() != height)
        q->resize(std::max(q->width(), minimum), height);
    const int W = q->width() * platform::TwipsPerPixel;
    BackMain->resize(q->width(), height);
    BackMain->borderHeight = height;
    DropButton->move(pixelsFromTwips(W - DropButtonLeftFromRight), pixelsFromTwips(DropButtonTop));
    // The box starts lower but ends level with the face (30 + 285 = 315 twips), so a list opening
    // below the box also opens below the face.
    ItemList->setGeometry(0, pixelsFromTwips(ItemListTop), q->width(), height - pixelsFromTwips(ItemListTop));
    const double size = pointSizeOf(TextField->font());
    int top = TextFieldTop;
    // A larger font moves the field up by one pixel for each point above 8: at 11 points it sits 3
    // pixels higher. Its height stays the same.
    if (size > 8)
        top -= platform::TwipsPerPixel * nearest(size - 8);
    TextField->setGeometry(pixelsFromTwips(TextFieldLeft), pixelsFromTwips(top),
        pixelsFromTwips(W - TextFieldNarrower), pixelsFromTwips(TextFieldHeight));
}

void XPCombo::Impl::showPicture(int picture)
{
    // Remembered so that hovering and ResetPic can skip a repaint when the picture is already
    // shown.
    shownPicture = picture;
    DropButton->picture = Img[picture];
    DropButton->update();
}

void XPCombo::ResetPic()
{
    if (d->shownPicture != DropNormal)
        d->showPicture(DropNormal);
}

void XPCombo::Impl::ToggleDropDown()
{
    QAbstractItemView *view = ItemList->view();
    if (!view->isVisible()) {
        ItemList->showPopup();
        // The button is still down from the press that opened the list. Its release may arrive at
        // the list, where it would count as a choice, so listEvent drops it.
        swallowRelease = true;
        // Done at each opening; Qt does not register the same filter twice, so events still arrive
        // once.
        view->window()->installEventFilter(q);
        view->viewport()->installEventFilter(q);
    } else {
        ItemList->hidePopup();
    }
    // Lets the pressed picture be painted before ResetPic replaces it, since update() only
    // schedules a repaint. Other pending events, and the host's handlers for them, can run inside
    // this call.
    QCoreApplication::processEvents();
    q->ResetPic();
}

void XPCombo::Impl::applyEnabled()
{
    // Only the field is disabled; the face and the drop button go on receiving the mouse, which is
    // why the list still opens.
    TextField->setEnabled(enabled);
    if (enabled) {
        q->ResetPic();
        BackMain->border = ShapeBorderColour;
    } else {
        showPicture(DropDisabled);
        BackMain->border = DisabledBorderColour;
    }
    BackMain->update();
}

void XPCombo::Impl::applyColours(bool face)
{
    QPalette colours = TextField->palette();
    // Translated for painting only: backColor keeps the value as it was set, and BackColor()
    // returns that.
    const QColor back = platform::toQColor(platform::translateColor(backColor));
    colours.setColor(QPalette::Base, back);
    colours.setColor(QPalette::Text, platform::toQColor(platform::translateColor(foreColor)));
    TextField->setPalette(colours);
    if (face) {
        BackMain->fill = platform::translateColor(backColor);
        BackMain->update();
    }
}

void XPCombo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->ArrangeParts();
}

void XPCombo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The field's top depends on the font size.
    if (event->type() == QEvent::FontChange)
        d->ArrangeParts();
}

void XPCombo::Impl::raiseMouse(bool down, QMouseEvent *event)
{
    // The position is relative to the part under the pointer, not to the combo box.
    const QPointF at = event->position() * platform::TwipsPerPixel;
    // Qt names no single button for a move, so the buttons held down are reported instead.
    const int button = buttonCode(down ? event->button() : event->buttons());
    const int shift = shiftCode(event->modifiers());
    if (down)
        Q_EMIT q->MouseDown(button, shift, float(at.x()), float(at.y()));
    else
        Q_EMIT q->MouseMove(button, shift, float(at.x()), float(at.y()));
}

// Turns the field's events into the control's signals. True keeps the event from the field; false
// lets it go on.
bool XPCombo::Impl::textFieldEvent(QEvent *event)
{
    // A disabled control raises no events of the person's.
    const QEvent::Type type = event->type();
    if (!enabled
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove))
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
        raiseMouse(true, static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::MouseButtonRelease:
        // A release outside the field, after dragging out of it, is no click.
        if (TextField->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            Q_EMIT q->Click();
        return false;
    case QEvent::KeyPress: {
        // The replacement key sent below passes through this filter as well; without this check it
        // would raise KeyDown and KeyPress a second time.
        if (replayingKey)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        int code = virtualKeyCode(*key);
        const int original = code;
        Q_EMIT q->KeyDown(code, shiftCode(key->modifiers()));
        // A key that has no code starts at 0 and must not be taken for cancelled. A change to
        // another code than 0 has no effect.
        if (original != 0 && code == 0)
            return true;
        // Keys that produce no text, such as the arrows, raise KeyDown but no KeyPress.
        if (key->text().isEmpty())
            return false;
        int ascii = key->text().at(0).unicode();
        const int typed = ascii;
        Q_EMIT q->KeyPress(ascii);
        if (ascii == 0)
            return true;
        if (ascii == typed)
            return false;
        // The host changed the character: the text field gets the new one instead.
        QKeyEvent replacement(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(ascii)));
        // If 97 (a) was typed and the handler made it 65, the field receives A, and the original
        // key is dropped by returning true.
        replayingKey = true;
        QCoreApplication::sendEvent(TextField, &replacement);
        replayingKey = false;
        return true;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        int code = virtualKeyCode(*key);
        const int original = code;
        Q_EMIT q->KeyUp(code, shiftCode(key->modifiers()));
        return original != 0 && code == 0;
    }
    default:
        return false;
    }
}

bool XPCombo::Impl::listEvent(QEvent *event)
{
    // A press inside the list begins a new click, whose release has to get through to choose an
    // entry.
    if (event->type() == QEvent::MouseButtonPress)
        swallowRelease = false;
    if (event->type() != QEvent::MouseButtonRelease || !swallowRelease)
        return false;
    swallowRelease = false;
    return true;
}

bool XPCombo::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = d->ItemList->view();
    if (watched == view->window() || watched == view->viewport())
        return d->listEvent(event);
    // False does not end the handling: a move over the field goes on to the MouseMove code below.
    if (watched == d->TextField && d->textFieldEvent(event))
        return true;
    if (event->type() == QEvent::MouseMove) {
        // Moves arrive one after another; only the first over the button changes the picture.
        if (watched == d->DropButton && d->shownPicture != DropHot)
            d->showPicture(DropHot);
        d->raiseMouse(false, static_cast<QMouseEvent *>(event));
        // Only the text field uses the move itself; it goes no further up.
        return watched != d->TextField;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == d->DropButton) {
        // The picture comes first, as ToggleDropDown has it painted and then resets it.
        d->showPicture(DropPressed);
        d->ToggleDropDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
