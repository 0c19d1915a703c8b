#pragma once

#include <QPushButton>

namespace reader {

// Stand-in for the skinned push button: the same caption, style, colour, enabled state and Click
// event, drawn as a plain push button until the skinned one replaces it.
class VxButton : public QPushButton
{
    Q_OBJECT

public:
    explicit VxButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    int ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(int style) { m_buttonStyle = style; }

    void setBackColor(const QColor &color);

Q_SIGNALS:
    void Click();

private:
    int m_buttonStyle = 1;
};

} // namespace reader
