/*
 * Keeps a progress bar's settings and turns them into a picture. Setters built on store only keep
 * the value and mark the picture outdated, while the text switch and the value redraw at once
 * through DrawProgressBar, which sizes the buffer, renders into it and asks for a paint. The paint
 * event renders an outdated picture first and copies the buffer to the window, or draws straight
 * into the window when there is no buffer. The buffer follows the bar's own size, but the scene is
 * measured on the window behind the stored handle.
 */
#include "XP_ProgressBar.h"

#include "ProgressBarDrawing.h"

#include <PropertyBag.h>
#include <QPaintEvent>
#include <QPainter>
#include <WindowHandles.h>
#include <cmath>

namespace controls {
namespace {

constexpr platform::OLE_COLOR HighlightCode = platform::systemColor(platform::COLOR_HIGHLIGHT);

QFont tahoma8()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    return font;
}

// The off-screen picture, in device pixels at the bar's scale. It grows with the bar and is
// never shrunk.
class OffscreenBuffer
{
public:
    bool inUse() const { return !image.isNull(); }
    QImage &surface() { return image; }
    const QImage &surface() const { return image; }

    // Sizes are in logical pixels. With 200x20 stored, a request for 100x20 keeps the image, while
    // 150x30 is too high for it, so the image is replaced by one of exactly 150x30. A change of
    // scale also replaces it. An empty size creates nothing and leaves an existing image in place.
    void check(QSize size, qreal scale)
    {
        if (inUse()
            && (stored.width() < size.width() || stored.height() < size.height()
                || image.devicePixelRatio() != scale))
            release();
        if (!inUse() && size.width() > 0 && size.height() > 0)
            create(size, scale);
    }

private:
    void create(QSize size, qreal scale)
    {
        // Rounded up so that a fraction of a device pixel still has room: 101 wide at scale 1.5 is
        // 151.5, giving 152.
        image
            = QImage(std::ceil(size.width() * scale), std::ceil(size.height() * scale), QImage::Format_RGB32);
        // A failed allocation leaves the image null and the stored size at 0x0, so inUse stays
        // false and the next check tries again.
        if (image.isNull())
            return;
        // Lets painters on the image work in logical coordinates, the same units as the scene.
        image.setDevicePixelRatio(scale);
        stored = size;
    }
    void release()
    {
        image = QImage();
        stored = QSize(0, 0);
    }

    QImage image;
    QSize stored { 0, 0 };
};

} // namespace

struct XP_ProgressBar::Impl
{
    XP_ProgressBar *q;
    Colour color = 0;
    QFont font = tahoma8();
    int max = 100;
    int min = 0;
    int orientation = 0;
    int scrolling = 0;
    bool showText = false;
    int value = 0;
    platform::HWND window = 0;
    OffscreenBuffer buffer;
    // The buffer holds the picture of the current settings.
    bool pictureCurrent = false;

    QSize clientSize() const
    {
        // A handle with no widget behind it measures as 0x0.
        const QWidget *measured = platform::windowFromHandle(window);
        return measured ? measured->size() : QSize(0, 0);
    }

    ProgressBarScene scene(QSize client) const
    {
        return { client.width(), client.height(), color, fillFraction(value, min, max), orientation != 0,
            scrolling, showText, font };
    }

    void checkBuffer() { buffer.check(q->size(), q->devicePixelRatioF()); }

    // Steps 1 to 7: the picture of the current settings into the buffer.
    void render()
    {
        // Needs an existing buffer; both callers test inUse first.
        QPainter dc(&buffer.surface());
        controls::DrawProgressBar(dc, scene(clientSize()));
        pictureCurrent = true;
    }

    // Stores without asking for a paint, so several properties can be set in a row and rendered
    // once, at the next DrawProgressBar or paint event.
    template <typename T> void store(T &member, T value)
    {
        member = value;
        pictureCurrent = false;
    }
};

XP_ProgressBar::XP_ProgressBar(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    // Must come first: checkBuffer reads the size and scale through q.
    d->q = this;
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    d->checkBuffer();
    // The scene measures this window, so the handle has to be set before the first DrawProgressBar
    // below.
    d->window = platform::windowHandle(this);
    setColor(HighlightCode);
    DrawProgressBar();
}

XP_ProgressBar::~XP_ProgressBar() = default;

platform::OLE_COLOR XP_ProgressBar::Color() const
{
    return static_cast<platform::OLE_COLOR>(d->color);
}

void XP_ProgressBar::setColor(platform::OLE_COLOR value)
{
    d->store(d->color, platform::translateColor(value));
}

QFont XP_ProgressBar::Font() const
{
    return d->font;
}

void XP_ProgressBar::setFont(const QFont &value)
{
    d->store(d->font, value);
}

int XP_ProgressBar::Max() const
{
    return d->max;
}

void XP_ProgressBar::setMax(int value)
{
    d->store(d->max, value);
}

int XP_ProgressBar::Min() const
{
    return d->min;
}

void XP_ProgressBar::setMin(int value)
{
    d->store(d->min, value);
}

int XP_ProgressBar::Orientation() const
{
    return d->orientation;
}

void XP_ProgressBar::setOrientation(int value)
{
    d->store(d->orientation, value);
}

int XP_ProgressBar::Scrolling() const
{
    return d->scrolling;
}

void XP_ProgressBar::setScrolling(int value)
{
    d->store(d->scrolling, value);
}

bool XP_ProgressBar::ShowText() const
{
    return d->showText;
}

void XP_ProgressBar::setShowText(bool value)
{
    // Needs no outdated mark, because the call below renders the buffer at once, and without a
    // buffer the paint event draws from the settings anyway.
    d->showText = value;
    DrawProgressBar();
}

int XP_ProgressBar::Value() const
{
    return d->value;
}

void XP_ProgressBar::setValue(int value)
{
    d->value = value;
    DrawProgressBar();
}

platform::HWND XP_ProgressBar::hWnd() const
{
    return d->window;
}

void XP_ProgressBar::sethWnd(platform::HWND value)
{
    d->store(d->window, value);
}

QPaintDevice *XP_ProgressBar::hdc() const
{
    // The address stays the same for the bar's lifetime, but the image behind it is replaced when
    // the buffer is created anew.
    if (d->buffer.inUse())
        return &d->buffer.surface();
    return const_cast<XP_ProgressBar *>(this);
}

void XP_ProgressBar::sethdc(QPaintDevice *)
{
    d->checkBuffer();
    d->pictureCurrent = false;
}

void XP_ProgressBar::DrawProgressBar()
{
    // Qt reports the resize of a hidden bar only when it is shown.
    d->checkBuffer();
    if (d->buffer.inUse())
        d->render();
    // The copy to the window happens in the paint event; without a buffer it draws there.
    update();
}

void XP_ProgressBar::pDraw(
    QPainter &target, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst) const
{
    // Copies what the buffer holds and does not render first, so properties that were only stored
    // show here after DrawProgressBar.
    if (!d->buffer.inUse())
        return;
    const QImage &image = d->buffer.surface();
    const qreal scale = image.devicePixelRatio();
    // The source rectangle is in device pixels, the target point in logical ones. At scale 2 with
    // an image 400 pixels wide, xSrc 10 and WidthSrc 0 give 400 - 20 = 380 device pixels, drawn
    // 190 wide.
    const qreal width = WidthSrc > 0 ? WidthSrc * scale : image.width() - xSrc * scale;
    const qreal height = HeightSrc > 0 ? HeightSrc * scale : image.height() - ySrc * scale;
    target.drawImage(QPointF(xDst, yDst), image, QRectF(xSrc * scale, ySrc * scale, width, height));
}

void XP_ProgressBar::ReadProperties(platform::IPropertyBag *stored)
{
    const auto read = [stored](const char *key, const QVariant &absent) {
        return platform::ReadProperty(stored, QString::fromLatin1(key), absent);
    };
    setColor(read("Color", HighlightCode).toUInt());
    setMax(read("Max", 100).toInt());
    setMin(read("Min", 0).toInt());
    setOrientation(read("Orientation", 0).toInt());
    setScrolling(read("Scrolling", 0).toInt());
    setShowText(read("ShowText", false).toBool());
    // Read last because it redraws: the final picture then contains all the settings restored
    // above.
    setValue(read("Value", 0).toInt());
}

void XP_ProgressBar::WriteProperties(platform::IPropertyBag *bag) const
{
    const auto write = [bag](const char *key, const QVariant &value, const QVariant &absent) {
        platform::WriteProperty(bag, QString::fromLatin1(key), value, absent);
    };
    // The defaults here must match those in ReadProperties, since a value left out on saving comes
    // back as the default given there.
    write("Color", Color(), HighlightCode);
    write("Max", d->max, 100);
    write("Min", d->min, 0);
    write("Orientation", d->orientation, 0);
    write("Scrolling", d->scrolling, 0);
    write("ShowText", d->showText, false);
    write("Value", d->value, 0);
}

void XP_ProgressBar::paintEvent(QPaintEvent *)
{
    if (d->buffer.inUse() && d->buffer.surface().devicePixelRatio() != devicePixelRatioF())
        d->checkBuffer();
    const QSize client = d->clientSize();
    QPainter dc(this);
    if (!d->buffer.inUse()) {
        controls::DrawProgressBar(dc, d->scene(client));
    } else {
        // Catches up on settings that were stored without a redraw.
        if (!d->pictureCurrent)
            d->render();
        const qreal scale = d->buffer.surface().devicePixelRatio();
        dc.drawImage(QPointF(0, 0), d->buffer.surface(),
            QRectF(0, 0, client.width() * scale, client.height() * scale));
    }
    // Qt ignores a mask equal to the current one, so this causes no further paint.
    setMask(roundedRegion(client.width(), client.height()));
}

void XP_ProgressBar::resizeEvent(QResizeEvent *)
{
    d->checkBuffer();
    // Outdated even when the buffer was large enough to be kept, because the picture is laid out
    // for the old size.
    d->pictureCurrent = false;
}

} // namespace controls
