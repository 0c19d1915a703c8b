#pragma once

#include <OleColor.h>
#include <QWidget>
#include <WindowTypes.h>
#include <memory>

namespace platform {
class IPropertyBag;
}

namespace controls {

// An owner-drawn progress bar with a glossy fill: blocks, one continuous piece, or three
// "searching" chunks, horizontal or vertical, bordered with rounded corners. Every picture is
// drawn into an off-screen buffer and reaches the window in one copy, so it never flickers.
class XP_ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit XP_ProgressBar(QWidget *parent = nullptr);
    ~XP_ProgressBar() override;

    // A system colour is resolved now and its plain colour kept.
    platform::OLE_COLOR Color() const;
    void setColor(platform::OLE_COLOR value);
    QFont Font() const;
    void setFont(const QFont &value);
    int Max() const;
    void setMax(int value);
    int Min() const;
    void setMin(int value);
    // 0 horizontal, anything else vertical.
    int Orientation() const;
    void setOrientation(int value);
    // 0 blocks, 2 searching, anything else continuous.
    int Scrolling() const;
    void setScrolling(int value);
    // These two redraw at once; the other properties show at the next redraw.
    bool ShowText() const;
    void setShowText(bool value);
    int Value() const;
    void setValue(int value);
    // The window whose client rectangle the bar measures; its own by default.
    platform::HWND hWnd() const;
    void sethWnd(platform::HWND value);
    // The surface the bar draws on: the off-screen buffer, or the bar itself when it has none.
    // Setting it ignores the value and checks the buffer against the current size.
    QPaintDevice *hdc() const;
    void sethdc(QPaintDevice *ignored);

    void DrawProgressBar();
    // Copies the buffer's rectangle at (xSrc, ySrc) to (xDst, yDst); a width or height of 0 or
    // less means the buffer's whole width or height.
    void pDraw(QPainter &target, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst) const;

    // The stored settings, restored in the order Color, Max, Min, Orientation, Scrolling,
    // ShowText, Value; saved with the defaults left out.
    void ReadProperties(platform::IPropertyBag *stored);
    void WriteProperties(platform::IPropertyBag *bag) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace controls
