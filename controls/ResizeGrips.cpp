/*
 * Puts two thin child widgets on a host's right and bottom edges and turns a drag on them into a
 * new host size. setPointer stores the pointer number in a grip's "pointer" property along with
 * the cursor; press copies that number into m_mode, and resizeTo reads m_mode to choose which
 * dimensions follow the mouse. The pointer must therefore be set before the press that relies on
 * it.
 */
#include "ResizeGrips.h"

namespace controls {

namespace {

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

QWidget *makeGrip(QWidget &host, QObject *filter, const char *name)
{
    auto *grip = new QWidget(&host);
    grip->setObjectName(QLatin1String(name));
    grip->setAutoFillBackground(true);
    grip->setMouseTracking(true);
    grip->installEventFilter(filter);
    grip->show();
    return grip;
}

} // namespace

void ResizeGrips::create(QWidget &host, QObject *filter)
{
    m_right = makeGrip(host, filter, "m_picRight");
    m_bottom = makeGrip(host, filter, "m_picBottom");
}

void ResizeGrips::destroy()
{
    // Deleting a grip clears its QPointer, so created() turns false and place returns early.
    delete m_right.data();
    delete m_bottom.data();
}

bool ResizeGrips::isGrip(const QObject *object) const
{
    return object && (object == m_right || object == m_bottom);
}

void ResizeGrips::place(const QWidget &host, int titleHeight, const QColor &colour)
{
    if (!created())
        return;
    const int W = host.width();
    const int H = host.height();
    const int T = titleHeight;
    // For a host 300 high with a title of 31, the right grip covers rows 40 to 298 and the bottom
    // grip rows 296 to 298.
    m_right->setGeometry(W - 4, T + 9, 3, H - (T + 10));
    m_bottom->setGeometry(4, H - 4, W - 8, 3);
    for (QWidget *grip : { m_right.data(), m_bottom.data() }) {
        QPalette palette = grip->palette();
        palette.setColor(QPalette::Window, colour);
        grip->setPalette(palette);
        grip->raise();
    }
}

int ResizeGrips::pointerAt(
    const QWidget &grip, QPoint at, int hostHeight, int titleHeight, bool resizable) const
{
    if (!resizable)
        return DefaultPointer;
    if (&grip == m_bottom)
        return at.x() >= grip.width() - 15 ? SizeNWSE : SizeNS;
    // The position is relative to the grip, not the host. With a host height of 300 and a title of
    // 31, rows 250 to 258 of the grip give the diagonal pointer.
    return at.y() > hostHeight - titleHeight - 20 ? SizeNWSE : SizeWE;
}

void ResizeGrips::setPointer(QWidget &grip, int pointer)
{
    grip.setProperty("pointer", pointer);
    grip.setCursor(cursorOf(pointer));
}

void ResizeGrips::resetPointers()
{
    for (QWidget *grip : { m_right.data(), m_bottom.data() })
        if (grip)
            setPointer(*grip, DefaultPointer);
}

void ResizeGrips::resizeTo(QWidget &host, QPoint at, int titleHeight)
{
    int x = at.x();
    int y = at.y();
    // At the minimum size the grips go back to the arrow, but m_mode is untouched, so the drag
    // goes on.
    if (x < 130 || y < titleHeight + 15)
        resetPointers();
    x = std::max(x, 130);
    y = std::max(y, titleHeight + 15);
    const int width = m_mode == SizeNS ? host.width() : x + 5;
    const int height = m_mode == SizeWE ? host.height() : y + 5;
    host.resize(width, height);
}

} // namespace controls
