#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;

namespace controls {

// Pointer shapes, numbered as the resize modes that take them.
enum Pointer { DefaultPointer = 0, SizeNS = 7, SizeNWSE = 8, SizeWE = 9 };

// The two thin grips "m_picRight" and "m_picBottom" on the host, and the resize they start.
class ResizeGrips
{
public:
    bool created() const { return m_right && m_bottom; }
    // Adds the grips to the host; filter receives their events.
    void create(QWidget &host, QObject *filter);
    void destroy();
    bool isGrip(const QObject *object) const;

    // W − 4, T + 9 (3 wide) and 4, H − 4 (3 high), in the colour given.
    void place(const QWidget &host, int titleHeight, const QColor &colour);
    // The pointer a grip shows at a position of its own; the default while not resizable.
    int pointerAt(const QWidget &grip, QPoint at, int hostHeight, int titleHeight, bool resizable) const;
    void setPointer(QWidget &grip, int pointer);
    void resetPointers();

    // ResizeMode: 0, or the pointer the grip showed when the press began.
    int mode() const { return m_mode; }
    void press(const QWidget &grip) { m_mode = grip.property("pointer").toInt(); }
    void release() { m_mode = 0; }
    // Sizes the host to a frame position: never narrower than 135 or lower than T + 20.
    void resizeTo(QWidget &host, QPoint at, int titleHeight);

private:
    QPointer<QWidget> m_right;
    QPointer<QWidget> m_bottom;
    int m_mode = 0;
};

} // namespace controls
