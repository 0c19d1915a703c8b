#include "vxFormsPrivate.h"

#include <PropertyBag.h>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <WindowMessages.h>
#include <new>

namespace controls {

void vxForms::Impl::guard(const QString &routine, const std::function<void()> &body, bool ignoreHostMissing)
{
    try {
        body();
    } catch (const ControlError &e) {
        if (!(ignoreHostMissing && e.number == 398))
            LogError(true, QString::number(e.number), e.description, ModuleName, routine);
    } catch (const std::bad_alloc &) {
        LogError(true, QStringLiteral("7"), QStringLiteral("Out of memory"), ModuleName, routine);
    } catch (const std::exception &e) {
        LogError(true, QStringLiteral("5"), QString::fromLocal8Bit(e.what()), ModuleName, routine);
    }
}

QWidget &vxForms::Impl::form() const
{
    if (!host)
        throw ControlError { 398, QStringLiteral("The host form is not available") };
    return *host;
}

vxForms::vxForms(QWidget *host)
    : QWidget(host)
    , d(std::make_unique<Impl>(this, host))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    for (int i = 0; i < 9; ++i)
        d->addItem(i, MenuItemCaptions[i]);
    if (host->isWindow()) {
        host->setWindowFlag(Qt::FramelessWindowHint);
        host->setWindowState(host->windowState() & ~Qt::WindowMaximized);
    }
    host->installEventFilter(this);
    d->fillForm();
    d->SetMenuCaptions();
    d->SetThemeColor();
    d->background = d->backgroundByStyle();
    d->TitleBarHeightSetup();
    d->BorderStyleSetup();
    d->clearSurface();
}

vxForms::~vxForms()
{
    d->initialized = false;
    d->subclasser.sc_UnSubclassAll();
    delete d->gripRight.data();
    delete d->gripBottom.data();
}

void vxForms::Load(platform::IPropertyBag *stored)
{
    const auto read = [stored](const QString &key, const QVariant &absent) {
        return platform::ReadProperty(stored, key, absent);
    };
    d->guard(QStringLiteral("UserControl_ReadProperties"), [&] {
        QWidget &f = d->form();
        d->themeColor = read(QStringLiteral("ThemeColor"), 6).toInt();
        d->style = std::clamp(read(QStringLiteral("Style"), 0).toInt(), 0, StyleCount - 1);
        d->backColorStyle = read(QStringLiteral("BackColorStyle"), 0).toInt();
        d->borderStyle = read(QStringLiteral("BorderStyle"), 1).toInt();
        d->closeButton = read(QStringLiteral("CloseButton"), true).toBool();
        d->maxButton = read(QStringLiteral("MaxButton"), true).toBool();
        d->minButton = read(QStringLiteral("MinButton"), true).toBool();
        d->windowState = std::clamp(read(QStringLiteral("WindowState"), 0).toInt(), 0, 2);
        const uint buttonFace = platform::systemColor(platform::COLOR_BTNFACE);
        d->customBackColor = read(QStringLiteral("CustomBackColor"), buttonFace).toUInt();
        d->colorFrom = read(QStringLiteral("ColorFrom"), 0x404080u).toUInt();
        d->colorTo = read(QStringLiteral("ColorTo"), 0xC0E0FFu).toUInt();
        d->iconSize = std::clamp(read(QStringLiteral("IconSize"), 16).toInt(), 1, 256);
        d->changeAllBackgrounds = read(QStringLiteral("ChangeAllBackgrounds"), false).toBool();
        d->titleBarShadow = read(QStringLiteral("TitleBarShadow"), true).toBool();
        if (d->themeColor < 0 || d->themeColor >= ThemeCount)
            d->themeColor = SystemTheme;

        d->SetMenuCaptions();
        d->SetThemeColor();
        if (!d->maxButton)
            d->windowState = 0;
        d->captionText = f.windowTitle();
        if (f.isWindow())
            f.setWindowState(Qt::WindowNoState);
        d->runTime = true;
        d->initialized = true;
        d->pressedButton = -1;
        // The title bar's height first: the content is placed below it.
        d->TitleBarHeightSetup();
        d->placeContents();
        d->tallStyleShift = d->style == 1;
        d->background = d->backgroundByStyle();
        d->fillForm();
        d->restoreRect = d->formRectTwips();
        d->BorderStyleSetup();
        if (d->windowState == 1)
            f.showMinimized();

        d->frameWindow = platform::windowHandle(this);
        d->hostWindow = platform::windowHandle(&f);
        if (d->subclasser.sc_Subclass(d->frameWindow, 0, 1, nullptr, true)) {
            d->subclasser.sc_AddMsg(d->frameWindow, platform::WM_MOUSEMOVE, MSG_AFTER);
            d->subclasser.sc_AddMsg(d->frameWindow, platform::WM_MOUSELEAVE, MSG_AFTER);
        }
        if (d->subclasser.sc_Subclass(d->hostWindow, 0, 1, nullptr, true)) {
            for (UINT msg : { platform::WM_SETCURSOR, platform::WM_SYSCOMMAND, platform::WM_MOVE,
                     platform::WM_ACTIVATE, platform::WM_SYSCOLORCHANGE })
                d->subclasser.sc_AddMsg(d->hostWindow, msg, MSG_AFTER);
            d->subclasser.sc_AddMsg(d->hostWindow, platform::WM_SYSCOMMAND, MSG_BEFORE);
        }
        d->canMove = f.property("Moveable").isValid() ? f.property("Moveable").toBool() : true;
        if (f.isWindow() && !(f.windowFlags() & Qt::FramelessWindowHint))
            f.setWindowFlag(Qt::FramelessWindowHint);
        d->clearSurface();
        d->DrawTitleBar();
    });
}

void vxForms::WriteProperties(platform::IPropertyBag *bag) const
{
    const auto write = [bag](const QString &key, const QVariant &value, const QVariant &absent) {
        platform::WriteProperty(bag, key, value, absent);
    };
    const uint buttonFace = platform::systemColor(platform::COLOR_BTNFACE);
    write(QStringLiteral("ThemeColor"), d->themeColor, 6);
    write(QStringLiteral("Style"), d->style, 0);
    write(QStringLiteral("BackColorStyle"), d->backColorStyle, 0);
    write(QStringLiteral("BorderStyle"), d->borderStyle, 1);
    write(QStringLiteral("CloseButton"), d->closeButton, true);
    write(QStringLiteral("MaxButton"), d->maxButton, true);
    write(QStringLiteral("MinButton"), d->minButton, true);
    write(QStringLiteral("WindowState"), d->windowState, 0);
    write(QStringLiteral("CustomBackColor"), static_cast<uint>(d->customBackColor), buttonFace);
    write(QStringLiteral("ColorFrom"), static_cast<uint>(d->colorFrom), 0x404080u);
    write(QStringLiteral("ColorTo"), static_cast<uint>(d->colorTo), 0xC0E0FFu);
    write(QStringLiteral("IconSize"), d->iconSize, 16);
    write(QStringLiteral("ChangeAllBackgrounds"), d->changeAllBackgrounds, false);
    write(QStringLiteral("TitleBarShadow"), d->titleBarShadow, true);
}

int vxForms::ThemeColor() const
{
    return d->themeColor;
}
void vxForms::setThemeColor(int value)
{
    if (value == d->themeColor || value < 0 || value >= ThemeCount)
        return;
    d->themeColor = value;
    d->SetThemeColor();
    d->Refresh(false);
}

int vxForms::Style() const
{
    return d->style;
}
void vxForms::setStyle(int value)
{
    if (value == d->style || value < 0 || value >= StyleCount)
        return;
    d->style = value;
    Refresh(false);
    if (!d->runTime)
        return;
    if (value == 1 && !d->tallStyleShift) {
        d->shiftContents(10);
        d->tallStyleShift = true;
    } else if (value != 1 && d->tallStyleShift) {
        d->shiftContents(-10);
        d->tallStyleShift = false;
    }
}

int vxForms::BackColorStyle() const
{
    return d->backColorStyle;
}
void vxForms::setBackColorStyle(int value)
{
    d->backColorStyle = value;
    Refresh(false);
}

int vxForms::BorderStyle() const
{
    return d->borderStyle;
}
void vxForms::setBorderStyle(int value)
{
    d->borderStyle = value;
    d->BorderStyleSetup();
    Refresh(false);
}

bool vxForms::CloseButton() const
{
    return d->closeButton;
}
void vxForms::setCloseButton(bool value)
{
    d->closeButton = value;
    d->BorderStyleSetup();
    Refresh(false);
}

bool vxForms::MaxButton() const
{
    return d->maxButton;
}
void vxForms::setMaxButton(bool value)
{
    d->maxButton = value;
    d->BorderStyleSetup();
    Refresh(false);
}

bool vxForms::MinButton() const
{
    return d->minButton;
}
void vxForms::setMinButton(bool value)
{
    d->minButton = value;
    d->BorderStyleSetup();
    Refresh(false);
}

int vxForms::WindowState() const
{
    return d->windowState;
}
void vxForms::setWindowState(int value)
{
    d->windowState = std::clamp(value, 0, 2);
    if (!d->runTime)
        return;
    d->vxWindowState(true);
    d->BorderStyleSetup();
}

OLE_COLOR vxForms::CustomBackColor() const
{
    return d->customBackColor;
}
void vxForms::setCustomBackColor(OLE_COLOR value)
{
    d->customBackColor = value;
    if (d->backColorStyle == 2)
        Refresh(false);
}

OLE_COLOR vxForms::ColorFrom() const
{
    return d->colorFrom;
}
void vxForms::setColorFrom(OLE_COLOR value)
{
    d->colorFrom = value;
    d->SetThemeColor();
    Refresh(false);
}

OLE_COLOR vxForms::ColorTo() const
{
    return d->colorTo;
}
void vxForms::setColorTo(OLE_COLOR value)
{
    d->colorTo = value;
    d->SetThemeColor();
    Refresh(false);
}

int vxForms::IconSize() const
{
    return d->iconSize;
}
void vxForms::setIconSize(int value)
{
    if (value == d->iconSize || value < 1)
        return;
    d->iconSize = value;
    d->TitleBarHeightSetup();
    if (d->runTime)
        d->placeContents();
    Refresh(false);
}

bool vxForms::ChangeAllBackgrounds() const
{
    return d->changeAllBackgrounds;
}
void vxForms::setChangeAllBackgrounds(bool value)
{
    d->changeAllBackgrounds = value;
    Refresh(false);
}

bool vxForms::TitleBarShadow() const
{
    return d->titleBarShadow;
}
void vxForms::setTitleBarShadow(bool value)
{
    d->titleBarShadow = value;
    Refresh(false);
}

void vxForms::setMakerAddress(const QString &address)
{
    d->makerAddress = address;
}

void vxForms::Refresh(bool force)
{
    d->Refresh(force);
}

int vxForms::FormMenuAdd(const QString &caption, bool addSeparator, bool enabled, bool checked, bool visible)
{
    int id = d->items.rbegin()->first + 1;
    if (addSeparator)
        d->addItem(id++, QStringLiteral("-"));
    QAction *action = d->addItem(id, caption);
    action->setEnabled(enabled);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setVisible(visible);
    return id;
}

void vxForms::ModifyAddedMenu(int id, const QString &caption, bool enabled, bool checked, bool visible)
{
    QAction *action = d->item(id);
    if (id <= 8 || !action)
        return;
    if (!caption.isEmpty())
        action->setText(caption);
    action->setEnabled(enabled);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setVisible(visible);
}

void vxForms::FormMenuRemove(int id)
{
    QAction *action = d->item(id);
    if (id <= 8 || !action)
        return;
    const bool wasLast = id == d->items.rbegin()->first;
    d->items.erase(id);
    delete action;
    if (!wasLast)
        return;
    const auto last = d->items.rbegin();
    if (last->first > 8 && last->second->isSeparator()) {
        delete last->second;
        d->items.erase(last->first);
    }
}

QVariant vxForms::GetMenuItemValue(int id, int property) const
{
    const QAction *action = d->item(id);
    if (!action)
        return {};
    switch (property) {
    case 0:
        return action->isSeparator() ? QStringLiteral("-") : action->text();
    case 1:
        return action->isEnabled();
    case 2:
        return action->isChecked();
    case 3:
        return action->isVisible();
    default:
        return {};
    }
}

void vxForms::SetvxFormsMenuCaption(int id, const QString &caption)
{
    if (caption.isEmpty() || id < 0 || id > 8 || id == 5 || id == 7)
        return;
    d->menuCaptions[id] = caption;
    d->item(id)->setText(id == 6 ? caption + AltF4Suffix : caption);
    if (id == 3)
        d->scene.buttons[MinBtn].toolTip = caption;
    if (id == 6)
        d->scene.buttons[CloseBtn].toolTip = caption;
}

void vxForms::SetAlwaysOnTop(bool value)
{
    d->SetAlwaysOnTop(value);
}

int vxForms::TitleHeight() const
{
    return d->titleHeight();
}
std::int32_t vxForms::BarDark() const
{
    return d->barDark;
}
std::int32_t vxForms::BarLight() const
{
    return d->barLight;
}
bool vxForms::IsActive() const
{
    return d->isActive;
}
bool vxForms::Initialized() const
{
    return d->initialized;
}
int vxForms::ResizeMode() const
{
    return d->resizeMode;
}
QRect vxForms::RestoreRect() const
{
    return d->restoreRect;
}

QRect vxForms::captionButtonRect(int index) const
{
    d->syncScene();
    if (index < 0 || index > 2 || !d->scene.buttons[index].shown)
        return {};
    const CaptionButton &b = d->scene.buttons[index];
    return QRect(b.left, b.top, b.width, b.height);
}

QMenu *vxForms::SysMnu() const
{
    return d->menu;
}
QAction *vxForms::MnuSyst(int index) const
{
    return d->item(index);
}

void vxForms::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, d->canvas);
}

void vxForms::resizeEvent(QResizeEvent *)
{
    if (d->picture.isNull())
        d->DrawTitleBarInitial();
    d->repaintOnResize();
}

void vxForms::mousePressEvent(QMouseEvent *event)
{
    d->guard(QStringLiteral("UserControl_MouseDown"), [&] {
        const QPoint at = event->position().toPoint();
        d->endKeyboardMove();
        d->form().unsetCursor();
        d->lastMouseButton = buttonCode(event->button());
        d->inTitleBar = at.y() < d->titleHeight();
        d->syncScene();
        d->hotButton = HitTestCaptionBtn(d->scene, at.x(), at.y());
        if (event->button() == Qt::LeftButton) {
            if (d->hotButton != -1) {
                d->DrawCaptionBtns(ButtonState::Pressed, d->barDark, d->hotButton);
                d->pressedButton = d->hotButton;
            } else if (at.y() < d->titleHeight() && at.x() > 2 && at.x() < d->iconSize + 8) {
                d->popUpMenu(QPoint(3, d->titleHeight()));
            }
        }
        Q_EMIT MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), at.x(), at.y());
    });
}

void vxForms::mouseMoveEvent(QMouseEvent *event)
{
    d->guard(QStringLiteral("UserControl_MouseMove"), [&] {
        d->frameMove(event->buttons(), event->modifiers(), event->position().toPoint(),
            event->globalPosition().toPoint());
    });
}

void vxForms::mouseReleaseEvent(QMouseEvent *event)
{
    d->guard(QStringLiteral("UserControl_MouseUp"), [&] {
        const QPoint at = event->position().toPoint();
        d->resizeMode = 0;
        d->manualDrag = false;
        Q_EMIT MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), at.x(), at.y());
        d->syncScene();
        const int over = HitTestCaptionBtn(d->scene, at.x(), at.y());
        const int pressed = d->pressedButton;
        d->pressedButton = -1;
        if (event->button() == Qt::LeftButton && over != -1) {
            if (pressed != -1 && pressed != over) {
                d->drawHot(over, ButtonState::Hot);
            } else if (over == CloseBtn) {
                Q_EMIT vxCloseClick();
                d->closeForm();
                return;
            } else if (over == MaxBtn) {
                d->vxWindowState(false);
            } else {
                d->DrawCaptionBtns(ButtonState::Normal, d->barDark, MinBtn);
                d->lastHotButton = -1;
                d->form().showMinimized();
            }
        } else if (event->button() == Qt::RightButton && at.y() < d->titleHeight()
            && !d->inButtonStrip(at.x())) {
            d->popUpMenu(at);
        }
        Q_EMIT Click();
    });
}

void vxForms::mouseDoubleClickEvent(QMouseEvent *)
{
    d->guard(QStringLiteral("UserControl_DblClick"), [&] {
        if (d->maxButton && d->lastMouseButton == LeftButton && d->inTitleBar)
            d->vxWindowState(false);
        Q_EMIT DblClick();
        d->lastMouseButton = 0;
    });
}

void vxForms::keyPressEvent(QKeyEvent *event)
{
    if (!d->altF4(event))
        QWidget::keyPressEvent(event);
}

bool vxForms::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->host) {
        if (event->type() == QEvent::Resize)
            d->fillForm();
        else if (event->type() == QEvent::KeyPress)
            return d->altF4(static_cast<QKeyEvent *>(event));
        return false;
    }
    if (watched == d->gripRight || watched == d->gripBottom)
        return d->gripEvent(static_cast<QWidget *>(watched), event);
    return false;
}

} // namespace controls
