#pragma once

#include <QGroupBox>

namespace reader {

// A frame as the form draws it: a one-pixel line in the palette's mid colour with the caption
// standing on its top edge. It paints itself rather than through a style sheet, because a style
// sheet puts every control inside it on Qt's slower style sheet style.
class Frame : public QGroupBox
{
    Q_OBJECT

public:
    Frame(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace reader
