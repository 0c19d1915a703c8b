#pragma once

// The push button's private state and routines, shared by its source files.

#include "ButtonProperties.h"
#include "ButtonScene.h"
#include "ButtonSubclasser.h"
#include "ButtonTooltip.h"
#include "vxbutton.h"

#include <QMenu>
#include <QPointer>
#include <memory>
#include <optional>

namespace controls {

enum DrawStates { DrawNormal = 0, DrawHot = 1, DrawPressed = 2 };

struct vxbutton::Impl
{
    explicit Impl(vxbutton *button)
        : q(button)
        , subclasser(*button)
    {
    }

    vxbutton *q;
    ButtonProperties props;

    // Run-time state.
    int drawState = DrawNormal;
    bool mouseOver = false;
    bool mousePressed = false;
    bool spacePressed = false;
    bool hasFocus = false;
    // The focus came with Tab, Shift+Tab or an arrow key: it is marked, whatever the style.
    bool keyboardFocus = false;
    bool isDefault = false;
    bool parentActive = true;
    QPointer<QMenu> attachedMenu;
    int menuAlign = 0;
    int menuFlags = 0;
    bool popupShown = false;
    bool menuOpen = false;
    Qt::MouseButton lastButton = Qt::NoButton;
    Qt::KeyboardModifiers lastModifiers;
    QPointF lastPosition;
    int accessKeyShortcut = 0;
    std::optional<bool> visualStyles;
    ButtonSubclasser subclasser;
    std::unique_ptr<ButtonTooltip> tooltip;

    // --- looks -----------------------------------------------------------------------
    // Asks for a repaint; style 13 without a native style becomes style 2 first, for good.
    void Redraw();
    void ApplyRegion();
    void ApplyStyleDefaults();
    void StyleSchemeDefault();
    // Whether the application draws with a desktop style of its own (not Qt's built-in
    // Fusion or Windows looks); asked once per button.
    bool VisualStylesOn();
    FaceState faceState() const;
    ButtonScene scene() const;
    void setDrawState(int state);
    void applyPointer();

    // --- input -----------------------------------------------------------------------
    void SetAccessKey();
    void AccessKeyPress();
    void ShowTooltip();
    void hideTooltip();
    void ClearOptionGroup();
    void selectOption();
    void ShowPopupMenu();
    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at);
    bool isOver(QPointF at) const;
    void setupSubclassing();
    void hostActivation(bool active);
    void mouseLeft();
};

} // namespace controls
