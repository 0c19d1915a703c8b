#pragma once

// The frame's private state and routines, shared by its source files.

#include "ErrorLog.h"
#include "FrameSettings.h"
#include "FrameSubclasser.h"
#include "InputCodes.h"
#include "ResizeGrips.h"
#include "SystemMenu.h"
#include "TitleBarPainter.h"
#include "WindowDrag.h"
#include "vxForms.h"

#include <QPointer>
#include <functional>

class QKeyEvent;

namespace controls {

inline const QString ModuleName = QStringLiteral("vxForms");

// The frame's state and the routines that tie its parts together: the system menu, the
// painter, the grips and the title-bar drag each keep their own.
struct vxForms::Impl : SubclassOwner
{
    Impl(vxForms *frame, QWidget *hostForm);

    vxForms *q;
    QPointer<QWidget> host;
    FrameSettings settings;

    SystemMenu menu;
    TitleBarPainter painter;
    ResizeGrips grips;
    WindowDrag drag;

    QString captionText;
    ThemePair pair { Black, Black };
    bool pairSet = false;
    Colour barDark = Black;
    Colour barLight = Black;
    Colour background = White;

    int hotButton = -1;
    int lastHotButton = -1;
    int pressedButton = -1;
    bool inTitleBar = false;
    int lastMouseButton = 0;
    QRect restoreRect;

    bool runTime = false;
    bool initialized = false;
    bool isActive = false;
    bool tracking = false;
    bool canMove = true;
    bool tallStyleShift = false;

    FrameSubclasser subclasser { *this };
    HWND frameWindow = 0;
    HWND hostWindow = 0;

    int titleHeight() const { return titleHeightFor(settings.style, painter.baseTitleHeight()); }
    bool maximized() const { return settings.windowState == 2; }
    TitleBarScene &scene() { return painter.scene(); }

    // Runs one routine, trapping its failures into the error log.
    void guard(const QString &routine, const std::function<void()> &body, bool ignoreHostMissing = false);
    QWidget &form() const;

    // --- colours and painting (vxFormsPaint.cpp) ---------------------------------------

    ThemePair GetGradientColor();
    void SetThemeColor();
    Colour backgroundByStyle() const;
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

    // --- menu, window states, content, messages (vxFormsWindow.cpp) ---------------------

    void CaptionBtnSetup();
    void BorderStyleSetup();
    void MnuSyst_Click(int index);
    void popUpMenu(QPoint at);
    void closeForm();
    void minimizeForm();
    QRect formRectTwips() const;
    void fillForm();
    void vxWindowState(bool apply);
    void MaximizeToWorkArea();
    void SetAlwaysOnTop(bool value);
    void StartKeyboardMove();
    QList<QWidget *> contents() const;
    // How far the contained controls must move down so that the topmost one sits at line.
    int ContentOffset(int line) const;
    void shiftContents(int offset);
    void placeContents();
    QString subclassClassName() const override { return ModuleName; }
    void subclassFailure(const QString &routine, const QString &description) override;
    void SubclassCallback(int, bool before, bool &handled, LRESULT &, HWND hWnd, UINT msg, WPARAM wParam,
        LPARAM, std::int32_t &) override;
    void FrameWindowMessage(HWND hWnd, UINT msg, WPARAM wParam);
    bool altF4(const QKeyEvent *key);

    // --- mouse and grips (vxFormsMouse.cpp) ----------------------------------------------

    void createGrips();
    void placeGrips();
    bool gripEvent(QWidget *grip, QEvent *event);
    void frameMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at, QPoint global);
    void drawHot(int index, ButtonState state);
    bool inButtonStrip(int x) const;
};

} // namespace controls
