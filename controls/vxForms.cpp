#include "vxForms.h"

#include "ErrorLog.h"
#include "FrameSubclasser.h"
#include "TitleBar.h"

#include <Desktop.h>
#include <FormData.h>
#include <MessageBox.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWindow>
#include <Twips.h>
#include <WindowMessages.h>
#include <functional>
#include <map>
#include <new>

namespace controls {
namespace {

using platform::OLE_COLOR;

const QString ModuleName = QStringLiteral("vxForms");
const QString AltF4Suffix = QStringLiteral("            Alt+F4");
const std::array<QString, 9> MenuItemCaptions { QStringLiteral("还原(&R)"), QStringLiteral("移动(&M)"),
    QStringLiteral("总在最前面"), QStringLiteral("最小化(&X)"), QStringLiteral("最大化(&N)"),
    QStringLiteral("-"), QStringLiteral("关闭(&C)"), QStringLiteral("-"), QStringLiteral("关于本软件") };
const QString DefaultMakerAddress = QStringLiteral("http://www.morlenta.com");

// Pointer shapes, numbered as the resize modes that take them.
enum Pointer { DefaultPointer = 0, SizeNS = 7, SizeNWSE = 8, SizeWE = 9 };

Qt::CursorShape cursorOf(int pointer)
{
    switch (pointer) {
    case SizeNS:
        return Qt::SizeVerCursor;
    case SizeNWSE:
        return Qt::SizeFDiagCursor;
    case SizeWE:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Button and shift codes of the mouse events raised to the host.
enum MouseButtonCode { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= LeftButton;
    if (buttons & Qt::RightButton)
        code |= RightButton;
    if (buttons & Qt::MiddleButton)
        code |= MiddleButton;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

struct vxForms::Impl : SubclassOwner
{
    Impl(vxForms *frame, QWidget *hostForm)
        : q(frame)
        , host(hostForm)
        , menu(new QMenu(QStringLiteral("Menu"), frame))
    {
    }

    vxForms *q;
    QPointer<QWidget> host;

    // Properties, as a new instance has them.
    int themeColor = 0;
    int style = 0;
    int backColorStyle = 0;
    int borderStyle = 1;
    bool closeButton = true;
    bool maxButton = true;
    bool minButton = true;
    int windowState = 0;
    OLE_COLOR customBackColor = platform::systemColor(platform::COLOR_BTNFACE);
    OLE_COLOR colorFrom = 0x404080;
    OLE_COLOR colorTo = 0xC0E0FF;
    int iconSize = 16;
    bool changeAllBackgrounds = false;
    bool titleBarShadow = true;
    QString makerAddress = DefaultMakerAddress;

    // Instance state.
    QString captionText;
    QFont captionFont;
    int baseTitleHeight = 31;
    ThemePair pair { Black, Black };
    bool pairSet = false;
    Colour barDark = Black;
    Colour barLight = Black;
    Colour background = White;
    TitleBarScene scene;
    int hotButton = -1;
    int lastHotButton = -1;
    int pressedButton = -1;
    bool inTitleBar = false;
    int lastMouseButton = 0;
    int resizeMode = 0;
    QRect restoreRect;
    bool runTime = false;
    bool initialized = false;
    bool isActive = false;
    bool gripsCreated = false;
    bool tracking = false;
    bool canMove = true;
    bool tallStyleShift = false;
    bool keyboardMove = false;
    bool manualDrag = false;
    QPoint dragOffset;
    std::array<QString, 9> menuCaptions = MenuItemCaptions;
    QMenu *menu;
    std::map<int, QAction *> items;
    QPointer<QWidget> gripRight;
    QPointer<QWidget> gripBottom;
    QImage picture;
    QImage canvas;
    FrameSubclasser subclasser { *this };
    HWND frameWindow = 0;
    HWND hostWindow = 0;

    int titleHeight() const { return titleHeightFor(style, baseTitleHeight); }
    bool maximized() const { return windowState == 2; }

    // Runs one routine, trapping its failures into the error log.
    void guard(const QString &routine, const std::function<void()> &body, bool ignoreHostMissing = false)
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

    QWidget &form() const
    {
        if (!host)
            throw ControlError { 398, QStringLiteral("The host form is not available") };
        return *host;
    }

    // --- colours ---------------------------------------------------------------------

    ThemePair GetGradientColor()
    {
        ThemePair scheme;
        if (schemeThemePair(platform::desktopColorSchemeName(), scheme))
            return scheme;
        // An unknown scheme keeps the previous pair; blue before any pair was set.
        return pairSet ? pair : SetDefaultThemeColor(0);
    }

    void SetThemeColor()
    {
        if (themeColor == SystemTheme)
            pair = GetGradientColor();
        else if (themeColor == CustomTheme)
            pair = { platform::translateColor(colorFrom), platform::translateColor(colorTo) };
        else
            pair = SetDefaultThemeColor(themeColor);
        pairSet = true;
        const ThemePair painting = paintingColours(pair, isActive);
        barDark = painting.dark;
        barLight = painting.light;
    }

    Colour backgroundByStyle() const
    {
        switch (backColorStyle) {
        case 1:
            return barLight;
        case 2:
            return platform::translateColor(customBackColor);
        default:
            return platform::translateColor(platform::systemColor(platform::COLOR_BTNFACE));
        }
    }

    // --- drawing ---------------------------------------------------------------------

    void syncScene()
    {
        scene.width = q->width();
        scene.height = q->height();
        scene.style = style;
        scene.titleHeight = titleHeight();
        scene.barDark = barDark;
        scene.barLight = barLight;
        scene.background = background;
        scene.titleBarShadow = titleBarShadow;
        scene.iconSize = iconSize;
        scene.maximized = runTime && maximized();
        scene.captionText = captionText;
        scene.font = captionFont;
        for (int i = 0; i < 3; ++i)
            scene.buttons[i].shown = i == CloseBtn ? closeButton : i == MaxBtn ? maxButton : minButton;
        placeCaptionButtons(scene);
    }

    void TitleBarHeightSetup()
    {
        // Only the caption is bold: the frame's own font would pass on to its content.
        captionFont = host ? host->font() : q->font();
        captionFont.setBold(true);
        baseTitleHeight = BaseTitleHeight(captionFont, iconSize);
    }

    void DrawTitleBarInitial()
    {
        guard(
            QStringLiteral("DrawTitleBarInitial"),
            [this] {
                const QIcon icon = form().windowIcon();
                syncScene();
                scene.icon = icon.isNull() ? QPixmap() : icon.pixmap(iconSize, iconSize);
                scene.barStart = scene.icon.isNull() ? 0 : q->width() - 1;
                controls::DrawTitleBarInitial(picture, scene);
            },
            true);
    }

    void clearSurface()
    {
        canvas = QImage(std::max(q->width(), 1), std::max(q->height(), 1), QImage::Format_RGB32);
        canvas.fill(platform::toQColor(background));
        QPainter dc(&canvas);
        dc.drawImage(0, 0, picture);
    }

    void DrawTitleBar()
    {
        guard(
            QStringLiteral("DrawTitleBar"),
            [this] {
                const QString caption = form().windowTitle();
                if (runTime && !caption.isEmpty() && caption != captionText)
                    captionText = caption;
                syncScene();
                QPainter dc(&canvas);
                controls::DrawTitleBar(dc, scene);
                resetHotButtons();
                q->update();
            },
            true);
    }

    void resetHotButtons()
    {
        q->unsetCursor();
        hotButton = -1;
        lastHotButton = -1;
    }

    void DrawCaptionBtns(ButtonState state, Colour glyphColour, int index)
    {
        guard(QStringLiteral("DrawCaptionBtns"), [&] {
            if (index < -1 || index > 2)
                throw ControlError { 9, QStringLiteral("Subscript out of range") };
            QPainter dc(&canvas);
            controls::DrawCaptionBtns(dc, scene, state, glyphColour, index);
            q->update();
        });
    }

    void PaintCaptionBtns(int index)
    {
        guard(QStringLiteral("PaintCaptionBtns"), [&] {
            if (index == -1) {
                DrawCaptionBtns(ButtonState::Normal, barDark, -1);
                resetHotButtons();
                return;
            }
            for (int i = 0; i < 3; ++i)
                if (scene.buttons[i].shown)
                    DrawCaptionBtns(i == index ? ButtonState::Hot : ButtonState::Normal, barDark, i);
        });
    }

    void repaintOnResize()
    {
        guard(QStringLiteral("UserControl_Resize"), [this] {
            clearSurface();
            if (changeAllBackgrounds)
                ApplyBackgroundToControls(background);
            DrawTitleBar();
            Q_EMIT q->ReSize();
            placeGrips();
        });
    }

    void Refresh(bool force)
    {
        guard(QStringLiteral("Refresh"), [&] {
            background = backgroundByStyle();
            if (force || changeAllBackgrounds)
                ApplyBackgroundToControls(background);
            DrawTitleBarInitial();
            repaintOnResize();
        });
    }

    void ApplyBackgroundToControls(Colour colour)
    {
        guard(QStringLiteral("ApplyBackgroundToControls"),
            [&] { recolour(form(), platform::toQColor(colour)); });
    }

    // The host's controls, not the parts Qt builds them from: a scroll area's viewport and
    // scroll bars stay as they are.
    void recolour(QWidget &parent, const QColor &colour)
    {
        for (QObject *child : parent.children()) {
            auto *control = qobject_cast<QWidget *>(child);
            if (!control || control->isWindow() || control->objectName() == QLatin1String("m_picRight")
                || control->objectName() == QLatin1String("m_picBottom"))
                continue;
            auto *scrollArea = qobject_cast<QAbstractScrollArea *>(control);
            const QWidget *face = scrollArea ? scrollArea->viewport() : control;
            // Controls on the system window-background colour (text boxes, lists) keep it.
            if (control != q && face->backgroundRole() != QPalette::Base) {
                QPalette palette = control->palette();
                palette.setColor(QPalette::Window, colour);
                if (qobject_cast<QAbstractButton *>(control))
                    palette.setColor(QPalette::Button, colour);
                control->setPalette(palette);
                control->setAutoFillBackground(true);
            }
            if (!scrollArea)
                recolour(*control, colour);
        }
    }

    // --- caption buttons, menu -------------------------------------------------------

    QAction *item(int index) const
    {
        const auto it = items.find(index);
        return it == items.end() ? nullptr : it->second;
    }

    QAction *addItem(int index, const QString &caption)
    {
        auto *action = new QAction(caption, menu);
        action->setSeparator(caption == QLatin1String("-"));
        menu->addAction(action);
        items[index] = action;
        QObject::connect(action, &QAction::triggered, q, [this, index, action] {
            // The click acts on the check mark as it was; the action must not flip it itself.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            MnuSyst_Click(index);
        });
        return action;
    }

    void SetMenuCaptions()
    {
        // Always the Chinese captions: the Spanish set of the original matched the wrong items.
        menuCaptions = MenuItemCaptions;
    }

    void CaptionBtnSetup()
    {
        guard(QStringLiteral("CaptionBtnSetup"), [this] {
            syncScene();
            for (int i : { 0, 1, 2, 3, 4, 8 })
                item(i)->setText(menuCaptions[i]);
            item(6)->setText(menuCaptions[6] + AltF4Suffix);
            scene.buttons[MinBtn].toolTip = item(3)->text().left(3);
            scene.buttons[CloseBtn].toolTip = menuCaptions[6].left(2);
            item(3)->setVisible(minButton);
            for (int i : { 4, 0, 2 })
                item(i)->setVisible(maxButton);
        });
    }

    void BorderStyleSetup()
    {
        guard(QStringLiteral("BorderStyleSetup"), [this] {
            if (maximized())
                item(0)->setEnabled(maxButton);
            item(6)->setEnabled(closeButton);
            CaptionBtnSetup();
            DrawTitleBarInitial();
            if (runTime) {
                clearSurface();
                DrawTitleBar();
            }
        });
    }

    void MnuSyst_Click(int index)
    {
        guard(QStringLiteral("MnuSyst_Click"), [&] {
            switch (index) {
            case 0:
            case 4:
                vxWindowState(false);
                break;
            case 1:
                StartKeyboardMove();
                break;
            case 2:
                q->SetAlwaysOnTop(!item(2)->isChecked());
                break;
            case 3:
                if (lastHotButton >= 0)
                    DrawCaptionBtns(ButtonState::Normal, barDark, lastHotButton);
                lastHotButton = -1;
                form().showMinimized();
                break;
            case 6:
                closeForm();
                break;
            case 8:
                platform::messageBox({ q, platform::MessageIcon::Information, QStringLiteral("提示"),
                    QStringLiteral("Morlenta：") + makerAddress });
                break;
            default:
                if (QAction *action = item(index))
                    Q_EMIT q->MenuItemSelected(index, action->text());
                break;
            }
        });
    }

    void popUpMenu(QPoint at)
    {
        menu->setDefaultAction(item(6));
        menu->popup(q->mapToGlobal(at));
    }

    void closeForm()
    {
        initialized = false;
        form().close();
    }

    // --- window states and geometry ----------------------------------------------------

    QRect formRectTwips() const
    {
        const QRect g = host->geometry();
        return QRect(platform::twipsFromPixels(g.x()), platform::twipsFromPixels(g.y()),
            platform::twipsFromPixels(g.width()), platform::twipsFromPixels(g.height()));
    }

    void fillForm()
    {
        if (host)
            q->setGeometry(0, 0, host->width(), host->height());
    }

    void setMaximizedItems(bool isMaximized)
    {
        item(0)->setEnabled(isMaximized);
        for (int i : { 1, 2, 4 })
            item(i)->setEnabled(!isMaximized);
    }

    void vxWindowState(bool apply)
    {
        guard(QStringLiteral("vxWindowState"), [&] {
            QWidget &f = form();
            if (windowState == 1) {
                lastHotButton = -1;
                f.showMinimized();
                return;
            }
            const bool toMaximized = apply ? windowState == 2 : windowState == 0;
            if (toMaximized) {
                windowState = 2;
                setMaximizedItems(true);
                MaximizeToWorkArea();
            } else {
                windowState = 0;
                setMaximizedItems(false);
                const QRect r(platform::pixelsFromTwips(restoreRect.x()),
                    platform::pixelsFromTwips(restoreRect.y()),
                    platform::pixelsFromTwips(restoreRect.width()),
                    platform::pixelsFromTwips(restoreRect.height()));
                if (f.isWindow() && f.property("StartUpPosition").toInt() == 2) {
                    const QRect screen = platform::screenRect(&f);
                    f.setGeometry(QRect(QPoint(), r.size())
                                      .translated(screen.center() - QPoint(r.width() / 2, r.height() / 2)));
                } else {
                    f.setGeometry(r);
                }
            }
            fillForm();
            // The maximize button's glyph follows the state.
            clearSurface();
            DrawTitleBar();
            placeGrips();
        });
    }

    void MaximizeToWorkArea()
    {
        guard(QStringLiteral("MaximizeToWorkArea"), [this] {
            QWidget &f = form();
            if (!(f.windowState() & Qt::WindowMaximized))
                f.setGeometry(platform::desktopWorkArea(&f));
            placeGrips();
            f.update();
        });
    }

    void SetAlwaysOnTop(bool value)
    {
        guard(QStringLiteral("SetAlwaysOnTop"), [&] {
            QWidget &f = form();
            if (f.isWindow()) {
                const QRect geometry = f.geometry();
                const bool shown = f.isVisible();
                f.setWindowFlag(Qt::WindowStaysOnTopHint, value);
                // A change of window flags hides the window; bring it back where it was.
                if (shown) {
                    f.setGeometry(geometry);
                    f.show();
                }
            }
            item(2)->setCheckable(true);
            item(2)->setChecked(value);
        });
    }

    void StartKeyboardMove()
    {
        guard(QStringLiteral("StartKeyboardMove"), [this] {
            QWidget &f = form();
            q->grabMouse();
            QCursor::setPos(f.mapToGlobal(QPoint(f.width() / 2, platform::pixelsFromTwips(240))));
            f.setCursor(Qt::SizeAllCursor);
            keyboardMove = true;
        });
    }

    void endKeyboardMove()
    {
        if (!keyboardMove)
            return;
        keyboardMove = false;
        q->releaseMouse();
    }

    // --- content placement -----------------------------------------------------------

    QList<QWidget *> contents() const
    {
        QList<QWidget *> list;
        for (QObject *child : q->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow() && w != menu)
                list.append(w);
        return list;
    }

    // How far the contained controls must move down so that the topmost one sits at line.
    int ContentOffset(int line) const
    {
        const QList<QWidget *> list = contents();
        int top = list.first()->y();
        for (QWidget *w : list)
            top = std::min(top, w->y());
        return line - top;
    }

    void shiftContents(int offset)
    {
        if (offset == 0 || contents().isEmpty())
            return;
        QWidget &f = form();
        if (maximized())
            restoreRect.setHeight(restoreRect.height() + platform::twipsFromPixels(offset));
        else
            f.resize(f.width(), f.height() + offset);
        for (QWidget *w : contents())
            w->move(w->x(), w->y() + offset);
    }

    void placeContents()
    {
        guard(QStringLiteral("ContentOffset"), [this] {
            if (!contents().isEmpty())
                shiftContents(ContentOffset(titleHeight() + 20));
        });
    }

    // --- grips -------------------------------------------------------------------------

    QWidget *makeGrip(const char *name)
    {
        auto *grip = new QWidget(host);
        grip->setObjectName(QLatin1String(name));
        grip->setAutoFillBackground(true);
        grip->setMouseTracking(true);
        grip->installEventFilter(q);
        grip->show();
        return grip;
    }

    void createGrips()
    {
        if (gripsCreated || !host)
            return;
        gripsCreated = true;
        gripRight = makeGrip("m_picRight");
        gripBottom = makeGrip("m_picBottom");
        placeGrips();
    }

    void placeGrips()
    {
        if (!gripsCreated || !host || !gripRight || !gripBottom)
            return;
        const int W = host->width();
        const int H = host->height();
        const int T = titleHeight();
        gripRight->setGeometry(W - 4, T + 9, 3, H - (T + 10));
        gripBottom->setGeometry(4, H - 4, W - 8, 3);
        for (QWidget *grip : { gripRight.data(), gripBottom.data() }) {
            QPalette palette = grip->palette();
            palette.setColor(QPalette::Window, platform::toQColor(barDark));
            grip->setPalette(palette);
            grip->raise();
        }
    }

    int gripPointerAt(const QWidget *grip, QPoint at) const
    {
        if (borderStyle != 1 || maximized())
            return DefaultPointer;
        if (grip == gripBottom)
            return at.x() >= grip->width() - 15 ? SizeNWSE : SizeNS;
        return at.y() > host->height() - titleHeight() - 20 ? SizeNWSE : SizeWE;
    }

    void setGripPointer(QWidget *grip, int pointer)
    {
        grip->setProperty("pointer", pointer);
        grip->setCursor(cursorOf(pointer));
    }

    void resetGripPointers()
    {
        for (QWidget *grip : { gripRight.data(), gripBottom.data() })
            if (grip)
                setGripPointer(grip, DefaultPointer);
    }

    bool gripEvent(QWidget *grip, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (resizeMode > 0 && (mouse->buttons() & Qt::LeftButton)) {
                // The grips are the frame's siblings on the host.
                const QPoint at = q->mapFrom(host, grip->mapTo(host, mouse->position().toPoint()));
                frameMove(mouse->buttons(), mouse->modifiers(), at, mouse->globalPosition().toPoint());
            } else if (mouse->buttons() == Qt::NoButton) {
                setGripPointer(grip, gripPointerAt(grip, mouse->position().toPoint()));
            }
            return true;
        }
        case QEvent::MouseButtonPress:
            if (!maximized())
                resizeMode = grip->property("pointer").toInt();
            return true;
        case QEvent::MouseButtonRelease:
            resizeMode = 0;
            return true;
        default:
            return false;
        }
    }

    // --- mouse -------------------------------------------------------------------------

    void frameMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at, QPoint global)
    {
        Q_EMIT q->MouseMove(buttonCode(buttons), shiftCode(modifiers), at.x(), at.y());
        createGrips();
        if (manualDrag) {
            form().move(global - dragOffset);
            return;
        }
        const int T = titleHeight();
        inTitleBar = at.y() < T;
        syncScene();
        hotButton = HitTestCaptionBtn(scene, at.x(), at.y());
        if (hotButton != -1) {
            q->setToolTip(scene.buttons[hotButton].toolTip);
            if (hotButton != lastHotButton) {
                if (lastHotButton != -1)
                    DrawCaptionBtns(ButtonState::Normal, barDark, lastHotButton);
                if (pressedButton == -1 || pressedButton == hotButton)
                    drawHot(hotButton, pressedButton == hotButton ? ButtonState::Pressed : ButtonState::Hot);
                q->setCursor(Qt::PointingHandCursor);
                lastHotButton = hotButton;
            }
            return;
        }
        q->setToolTip(QString());
        if (lastHotButton != -1) {
            DrawCaptionBtns(ButtonState::Normal, barDark, lastHotButton);
            q->unsetCursor();
            lastHotButton = -1;
        }
        if (maximized())
            return;
        if (!(buttons & Qt::LeftButton)) {
            resetGripPointers();
            return;
        }
        if (resizeMode > 0) {
            resizeTo(at);
        } else if (pressedButton == -1 && inTitleBar && canMove && !inButtonStrip(at.x())) {
            startDrag(global);
        }
        restoreRect = formRectTwips();
    }

    void drawHot(int index, ButtonState state)
    {
        DrawCaptionBtns(state, barDark, index);
        if (index == MaxBtn && state == ButtonState::Hot)
            scene.buttons[MaxBtn].toolTip
                = maximized() ? QStringLiteral("向下") + item(0)->text().left(2) : item(4)->text().left(3);
        q->setToolTip(scene.buttons[index].toolTip);
    }

    bool inButtonStrip(int x) const
    {
        return scene.leftmostButton >= 0 && x >= scene.buttons[scene.leftmostButton].left;
    }

    void resizeTo(QPoint at)
    {
        QWidget &f = form();
        const int T = titleHeight();
        int x = at.x();
        int y = at.y();
        if (x < 130 || y < T + 15)
            resetGripPointers();
        x = std::max(x, 130);
        y = std::max(y, T + 15);
        const int width = resizeMode == SizeNS ? f.width() : x + 5;
        const int height = resizeMode == SizeWE ? f.height() : y + 5;
        f.resize(width, height);
        fillForm();
    }

    void startDrag(QPoint global)
    {
        QWidget &f = form();
        q->releaseMouse();
        QWindow *window = f.window()->windowHandle();
        if (window && window->startSystemMove())
            return;
        // The window system offers no move of its own (no window manager): follow the mouse.
        manualDrag = true;
        dragOffset = global - f.pos();
    }

    // --- messages ------------------------------------------------------------------------

    QString subclassClassName() const override { return ModuleName; }

    void subclassFailure(const QString &routine, const QString &description) override
    {
        LogError(true, QStringLiteral("5"), description, ModuleName, routine);
    }

    void SubclassCallback(int, bool before, bool &handled, LRESULT &, HWND hWnd, UINT msg, WPARAM wParam,
        LPARAM, std::int32_t &) override
    {
        if (!before)
            FrameWindowMessage(hWnd, msg, wParam);
        else if (msg == platform::WM_SYSCOMMAND && (wParam & 0xFFF0) == platform::SC_CLOSE && !closeButton)
            // Without a close button the window system's close is refused, not merely ignored.
            handled = true;
    }

    void FrameWindowMessage(HWND hWnd, UINT msg, WPARAM wParam)
    {
        guard(QStringLiteral("FrameWindowMessage"), [&] {
            if (hWnd == frameWindow) {
                if (msg == platform::WM_MOUSEMOVE && !tracking) {
                    tracking = true;
                    platform::trackMouseLeave(frameWindow);
                } else if (msg == platform::WM_MOUSELEAVE) {
                    tracking = false;
                    clearSurface();
                    DrawTitleBar();
                }
                return;
            }
            switch (msg) {
            case platform::WM_MOVE:
                if (maximized() && !gripsCreated && maxButton) {
                    setMaximizedItems(true);
                    MaximizeToWorkArea();
                    fillForm();
                }
                break;
            case platform::WM_ACTIVATE:
                if (initialized) {
                    isActive = wParam != platform::WA_INACTIVE;
                    SetThemeColor();
                    Refresh(false);
                }
                break;
            case platform::WM_SYSCOLORCHANGE:
                SetThemeColor();
                Refresh(true);
                break;
            case platform::WM_SETCURSOR:
                fillForm();
                if (windowState == 0)
                    restoreRect = formRectTwips();
                break;
            case platform::WM_SYSCOMMAND:
                if ((wParam & 0xFFF0) == platform::SC_CLOSE && closeButton)
                    closeForm();
                break;
            default:
                break;
            }
        });
    }

    bool altF4(const QKeyEvent *key)
    {
        if (key->key() != Qt::Key_F4 || !(key->modifiers() & Qt::AltModifier))
            return false;
        if (closeButton)
            closeForm();
        return true;
    }
};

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

void vxForms::Load(const platform::PropertyBag &stored)
{
    d->guard(QStringLiteral("UserControl_ReadProperties"), [&] {
        QWidget &f = d->form();
        d->themeColor = stored.ReadProperty(QStringLiteral("ThemeColor"), 6).toInt();
        d->style = std::clamp(stored.ReadProperty(QStringLiteral("Style"), 0).toInt(), 0, StyleCount - 1);
        d->backColorStyle = stored.ReadProperty(QStringLiteral("BackColorStyle"), 0).toInt();
        d->borderStyle = stored.ReadProperty(QStringLiteral("BorderStyle"), 1).toInt();
        d->closeButton = stored.ReadProperty(QStringLiteral("CloseButton"), true).toBool();
        d->maxButton = stored.ReadProperty(QStringLiteral("MaxButton"), true).toBool();
        d->minButton = stored.ReadProperty(QStringLiteral("MinButton"), true).toBool();
        d->windowState = std::clamp(stored.ReadProperty(QStringLiteral("WindowState"), 0).toInt(), 0, 2);
        const uint buttonFace = platform::systemColor(platform::COLOR_BTNFACE);
        d->customBackColor = stored.ReadProperty(QStringLiteral("CustomBackColor"), buttonFace).toUInt();
        d->colorFrom = stored.ReadProperty(QStringLiteral("ColorFrom"), 0x404080u).toUInt();
        d->colorTo = stored.ReadProperty(QStringLiteral("ColorTo"), 0xC0E0FFu).toUInt();
        d->iconSize = std::clamp(stored.ReadProperty(QStringLiteral("IconSize"), 16).toInt(), 1, 256);
        d->changeAllBackgrounds = stored.ReadProperty(QStringLiteral("ChangeAllBackgrounds"), false).toBool();
        d->titleBarShadow = stored.ReadProperty(QStringLiteral("TitleBarShadow"), true).toBool();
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

void vxForms::WriteProperties(platform::PropertyBag &bag) const
{
    const uint buttonFace = platform::systemColor(platform::COLOR_BTNFACE);
    bag.WriteProperty(QStringLiteral("ThemeColor"), d->themeColor, 6);
    bag.WriteProperty(QStringLiteral("Style"), d->style, 0);
    bag.WriteProperty(QStringLiteral("BackColorStyle"), d->backColorStyle, 0);
    bag.WriteProperty(QStringLiteral("BorderStyle"), d->borderStyle, 1);
    bag.WriteProperty(QStringLiteral("CloseButton"), d->closeButton, true);
    bag.WriteProperty(QStringLiteral("MaxButton"), d->maxButton, true);
    bag.WriteProperty(QStringLiteral("MinButton"), d->minButton, true);
    bag.WriteProperty(QStringLiteral("WindowState"), d->windowState, 0);
    bag.WriteProperty(QStringLiteral("CustomBackColor"), static_cast<uint>(d->customBackColor), buttonFace);
    bag.WriteProperty(QStringLiteral("ColorFrom"), static_cast<uint>(d->colorFrom), 0x404080u);
    bag.WriteProperty(QStringLiteral("ColorTo"), static_cast<uint>(d->colorTo), 0xC0E0FFu);
    bag.WriteProperty(QStringLiteral("IconSize"), d->iconSize, 16);
    bag.WriteProperty(QStringLiteral("ChangeAllBackgrounds"), d->changeAllBackgrounds, false);
    bag.WriteProperty(QStringLiteral("TitleBarShadow"), d->titleBarShadow, true);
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
