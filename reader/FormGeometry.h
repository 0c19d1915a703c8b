#pragma once

class QWidget;

namespace reader {

// A window's left edge and width in twips, as the form keeps them. A value set in twips reads
// back exactly while the window still has the pixel position or width it was given, so steps
// that fall between whole pixels (100 or 50 twips) add up to the totals asked for.
class FormGeometry
{
public:
    explicit FormGeometry(QWidget *window)
        : m_window(window)
    {
    }

    int Left() const;
    void setLeft(int twips);
    // The window's width is fixed; setting it fixes the new width.
    int Width() const;
    void setWidth(int twips);

private:
    QWidget *m_window;
    int m_left = 0;
    int m_width = 0;
};

} // namespace reader
