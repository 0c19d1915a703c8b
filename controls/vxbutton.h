#pragma once

#include "ButtonSubclasser.h"

#include <OleColor.h>
#include <QImage>
#include <QWidget>
#include <memory>

class QMenu;

namespace platform {
class IPropertyBag;
}

namespace controls {

// The skinned push button: fourteen looks (ButtonStyle 0 to 13), a caption that may wrap, an
// optional picture, a drop-down symbol, plain or balloon tooltips, a popup menu, and three
// modes (push, check, option).
class vxbutton : public QWidget, public WindowSubclassOwner
{
    Q_OBJECT
public:
    // A newly placed button: style 13, focus rectangle, "Tahoma", its object name (or
    // "vxbutton1") as caption, the style's defaults.
    explicit vxbutton(QWidget *parent = nullptr);
    ~vxbutton() override;

    // Loading at run time: reads the stored properties (a missing key takes its absent value),
    // sets the access key, size and region, and subclasses the button and its host window.
    void Load(platform::IPropertyBag *stored);
    // Writes every property that differs from its absent value.
    void WriteProperties(platform::IPropertyBag *bag) const;

    int ButtonStyle() const;
    // Applies the style's colour scheme and defaults, region and look.
    void setButtonStyle(int value);
    int ColorScheme() const;
    void setColorScheme(int value);
    platform::OLE_COLOR BackColor() const;
    // Sets ColorScheme 3 (derived from BackColor) unless the style is 4.
    void setBackColor(platform::OLE_COLOR value);
    platform::OLE_COLOR ForeColor() const;
    void setForeColor(platform::OLE_COLOR value);
    platform::OLE_COLOR ForeColorHover() const;
    void setForeColorHover(platform::OLE_COLOR value);
    QString Caption() const;
    // "&" marks the access key; "&&" is a literal ampersand.
    void setCaption(const QString &value);
    bool ShowFocusRect() const;
    void setShowFocusRect(bool value);
    int Mode() const;
    void setMode(int value);
    bool Value() const;
    void setValue(bool value);
    int MousePointer() const;
    void setMousePointer(int value);
    bool HandPointer() const;
    void setHandPointer(bool value);
    QImage MouseIcon() const;
    void setMouseIcon(const QImage &value);
    QImage PictureNormal() const;
    void setPictureNormal(const QImage &value);
    QImage PictureHot() const;
    void setPictureHot(const QImage &value);
    QImage PictureDown() const;
    void setPictureDown(const QImage &value);
    int PictureAlign() const;
    void setPictureAlign(int value);
    int PictureEffectOnOver() const;
    void setPictureEffectOnOver(int value);
    int PictureEffectOnDown() const;
    void setPictureEffectOnDown(int value);
    bool PicturePushOnHover() const;
    void setPicturePushOnHover(bool value);
    bool PictureShadow() const;
    void setPictureShadow(bool value);
    int PictureOpacity() const;
    void setPictureOpacity(int value);
    int PictureOpacityOnOver() const;
    void setPictureOpacityOnOver(int value);
    int DisabledPictureMode() const;
    void setDisabledPictureMode(int value);
    int CaptionEffects() const;
    void setCaptionEffects(int value);
    bool UseMaskColor() const;
    void setUseMaskColor(bool value);
    platform::OLE_COLOR MaskColor() const;
    void setMaskColor(platform::OLE_COLOR value);
    int CaptionAlign() const;
    void setCaptionAlign(int value);
    QString ToolTip() const;
    void setToolTip(const QString &value);
    int TooltipType() const;
    void setTooltipType(int value);
    int TooltipIcon() const;
    void setTooltipIcon(int value);
    QString TooltipTitle() const;
    void setTooltipTitle(const QString &value);
    platform::OLE_COLOR TooltipBackColor() const;
    void setTooltipBackColor(platform::OLE_COLOR value);
    bool RightToLeft() const;
    void setRightToLeft(bool value);
    int DropDownSymbol() const;
    void setDropDownSymbol(int value);
    bool DropDownSeparator() const;
    void setDropDownSeparator(bool value);

    // The host shows this button as its default button.
    bool IsDefault() const;
    void setIsDefault(bool value);
    // 0 normal, 1 hot, 2 pressed.
    int DrawState() const;

    // The button shows `menu` on a left press instead of raising MouseDown and Click.
    // Alignments 0 to 7 place it below-left, above-left, left of the top-left corner, right of
    // the top edge, above-left of the corner, below right-aligned, above the top-right corner
    // and below-right; `flags` are the menu placement flags (8 right-aligned, 32 bottom-aligned).
    void SetPopupMenu(QMenu *menu, int align = 0, int flags = 0, int defaultItem = -1);
    void UnsetPopupMenu();
    // Opens the address with the desktop's handler.
    void OpenWebsite(const QString &address);

    // The button helper's callback (mouse leave, theme and colour changes, host activation).
    void Subclass_WndProc(bool before, bool &handled, LRESULT &result, HWND &hWnd, UINT &msg, WPARAM &wParam,
        LPARAM &lParam) override;

Q_SIGNALS:
    void Click();
    void DblClick();
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseEnter();
    void MouseLeave();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace controls
