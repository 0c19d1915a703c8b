#include "FormGeometry.h"

#include <QWidget>
#include <Twips.h>

namespace reader {

namespace {

// The twips value last set when the window still sits on its pixel, else the pixel's twips.
int twipsOf(int pixels, int lastSet)
{
    return pixels == platform::pixelsFromTwips(lastSet) ? lastSet : platform::twipsFromPixels(pixels);
}

} // namespace

int FormGeometry::Left() const
{
    return twipsOf(m_window->x(), m_left);
}

void FormGeometry::setLeft(int twips)
{
    m_left = twips;
    m_window->move(platform::pixelsFromTwips(twips), m_window->y());
}

int FormGeometry::Width() const
{
    return twipsOf(m_window->width(), m_width);
}

void FormGeometry::setWidth(int twips)
{
    m_width = twips;
    m_window->setFixedWidth(platform::pixelsFromTwips(twips));
}

} // namespace reader
