#pragma once

#include <OleColor.h>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;

namespace platform {
class IPropertyBag;
}

namespace controls {

// The skinned window frame: replaces the system frame of its host window. It covers the
// host's whole client area, draws the title bar, caption buttons, border and background,
// moves, resizes, maximizes, minimizes and closes the host, and offers the system menu.
// Content goes on the frame itself: make the host's controls children of the frame, placed
// in the host's client coordinates.
class vxForms : public QWidget
{
    Q_OBJECT
public:
    // Created with its host: a new instance's settings apply, a top-level host becomes
    // borderless, and the frame fills the host and follows its size.
    explicit vxForms(QWidget *host);
    ~vxForms() override;

    // Loading at run time: reads the stored settings (a missing key takes its absent value),
    // places the content and subclasses the frame and the host for their messages.
    void Load(platform::IPropertyBag *stored);
    // Writes every setting that differs from its absent value.
    void WriteProperties(platform::IPropertyBag *bag) const;

    int ThemeColor() const;
    void setThemeColor(int value);
    int Style() const;
    void setStyle(int value);
    int BackColorStyle() const;
    void setBackColorStyle(int value);
    int BorderStyle() const;
    void setBorderStyle(int value);
    bool CloseButton() const;
    void setCloseButton(bool value);
    bool MaxButton() const;
    void setMaxButton(bool value);
    bool MinButton() const;
    void setMinButton(bool value);
    int WindowState() const;
    void setWindowState(int value);
    platform::OLE_COLOR CustomBackColor() const;
    void setCustomBackColor(platform::OLE_COLOR value);
    platform::OLE_COLOR ColorFrom() const;
    void setColorFrom(platform::OLE_COLOR value);
    platform::OLE_COLOR ColorTo() const;
    void setColorTo(platform::OLE_COLOR value);
    int IconSize() const;
    void setIconSize(int value);
    bool ChangeAllBackgrounds() const;
    void setChangeAllBackgrounds(bool value);
    bool TitleBarShadow() const;
    void setTitleBarShadow(bool value);

    // The maker's web address shown by the "关于本软件" item.
    void setMakerAddress(const QString &address);

    void Refresh(bool force = false);
    // Returns the new item's index.
    int FormMenuAdd(const QString &caption, bool addSeparator = false, bool enabled = true,
        bool checked = false, bool visible = true);
    void ModifyAddedMenu(int id, const QString &caption, bool enabled, bool checked, bool visible);
    void FormMenuRemove(int id);
    // Property 0 caption, 1 enabled, 2 checked, 3 visible; an invalid QVariant for an unknown item.
    QVariant GetMenuItemValue(int id, int property) const;
    void SetvxFormsMenuCaption(int id, const QString &caption);
    void SetAlwaysOnTop(bool value);

    // State the host may read.
    int TitleHeight() const;
    std::int32_t BarDark() const;
    std::int32_t BarLight() const;
    bool IsActive() const;
    bool Initialized() const;
    int ResizeMode() const;
    // The host's normal position and size, in twips.
    QRect RestoreRect() const;
    // Left, top, width, height of a shown caption button (0 close, 1 maximize, 2 minimize).
    QRect captionButtonRect(int index) const;
    QMenu *SysMnu() const;
    // The menu item of an index, or null.
    QAction *MnuSyst(int index) const;

Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void vxCloseClick();
    void ReSize();
    void MenuItemSelected(int Index, const QString &Caption);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace controls
