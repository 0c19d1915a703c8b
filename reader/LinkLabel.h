#pragma once

#include <QLabel>

namespace reader {

// A label that reads as a link: underlined, in its own colour, with a hand pointer; clicking it
// raises Click.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &caption, QWidget *parent = nullptr);

    void setForeColor(const QColor &color);

Q_SIGNALS:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace reader
