#pragma once

// The frame's private state and routines, shared by its source files.

#include "ErrorLog.h"
#include "FrameSubclasser.h"
#include "InputCodes.h"
#include "TitleBar.h"
#include "vxForms.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <array>
#include <functional>
#include <map>

class QKeyEvent;

namespace controls {

using platform::OLE_COLOR;

inline const QString ModuleName = QStringLiteral("vxForms");
inline const QString AltF4Suffix = QStringLiteral("            Alt+F4");
inline const std::array<QString, 9> MenuItemCaptions { QStringLiteral("还原(&R)"), QStringLiteral("移动(&M)"),
    QStringLiteral("总在最前面"), QStringLiteral("最小化(&X)"), QStringLiteral("最大化(&N)"),
    QStringLiteral("-"), QStringLiteral("关闭(&C)"), QStringLiteral("-"), QStringLiteral("关于本软件") };
inline const QString DefaultMakerAddress = QStringLiteral("http://www.morlenta.com");

// Pointer shapes, numbered as the resize modes that take them.
enum Pointer { DefaultPointer = 0, SizeNS = 7, SizeNWSE = 8, SizeWE = 9 };

inline Qt::CursorShape cursorOf(int pointer)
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
    void guard(const QString &routine, const std::function<void()> &body, bool ignoreHostMissing = false);
    QWidget &form() const;

    // --- colours ---------------------------------------------------------------------

    ThemePair GetGradientColor();
    void SetThemeColor();
    Colour backgroundByStyle() const;

    // --- drawing ---------------------------------------------------------------------

    void syncScene();
    void TitleBarHeightSetup();
    void DrawTitleBarInitial();
    void clearSurface();
    void DrawTitleBar();
    void resetHotButtons();
    void DrawCaptionBtns(ButtonState state, Colour glyphColour, int index);
    void PaintCaptionBtns(int index);
    void repaintOnResize();
    void Refresh(bool force);
    void ApplyBackgroundToControls(Colour colour);

    // The host's controls, not the parts Qt builds them from: a scroll area's viewport and
    // scroll bars stay as they are.
    void recolour(QWidget &parent, const QColor &colour);

    // --- caption buttons, menu -------------------------------------------------------

    QAction *item(int index) const;
    QAction *addItem(int index, const QString &caption);
    void SetMenuCaptions();
    void CaptionBtnSetup();
    void BorderStyleSetup();
    void MnuSyst_Click(int index);
    void popUpMenu(QPoint at);
    void closeForm();

    // --- window states and geometry ----------------------------------------------------

    QRect formRectTwips() const;
    void fillForm();
    void setMaximizedItems(bool isMaximized);
    void vxWindowState(bool apply);
    void MaximizeToWorkArea();
    void SetAlwaysOnTop(bool value);
    void StartKeyboardMove();
    void endKeyboardMove();

    // --- content placement -----------------------------------------------------------

    QList<QWidget *> contents() const;

    // How far the contained controls must move down so that the topmost one sits at line.
    int ContentOffset(int line) const;
    void shiftContents(int offset);
    void placeContents();

    // --- grips -------------------------------------------------------------------------

    QWidget *makeGrip(const char *name);
    void createGrips();
    void placeGrips();
    int gripPointerAt(const QWidget *grip, QPoint at) const;
    void setGripPointer(QWidget *grip, int pointer);
    void resetGripPointers();
    bool gripEvent(QWidget *grip, QEvent *event);

    // --- mouse -------------------------------------------------------------------------

    void frameMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at, QPoint global);
    void drawHot(int index, ButtonState state);
    bool inButtonStrip(int x) const;
    void resizeTo(QPoint at);
    void startDrag(QPoint global);

    // --- messages ------------------------------------------------------------------------

    QString subclassClassName() const override { return ModuleName; }

    void subclassFailure(const QString &routine, const QString &description) override;
    void SubclassCallback(int, bool before, bool &handled, LRESULT &, HWND hWnd, UINT msg, WPARAM wParam,
        LPARAM, std::int32_t &) override;
    void FrameWindowMessage(HWND hWnd, UINT msg, WPARAM wParam);
    bool altF4(const QKeyEvent *key);
};

} // namespace controls
