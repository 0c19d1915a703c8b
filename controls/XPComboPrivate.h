#pragma once

// The combo box's private state and routines, shared by its source files.

#include "DropButtonPictures.h"
#include "FrameDrawing.h"
#include "ItemCodes.h"
#include "XPCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <array>

namespace controls {

constexpr Colour ShapeBorderColour = 0xB99D7F;
constexpr Colour DisabledBorderColour = 0xC0C0C0;

// BackMain: the white face with the ShapeBorder outline on it.
class ComboFace : public QWidget
{
public:
    using QWidget::QWidget;
    Colour fill = White;
    Colour border = ShapeBorderColour;
    int borderHeight = 21;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// DropButton: one of the four pictures.
class DropButtonPart : public QWidget
{
public:
    using QWidget::QWidget;
    QImage picture;

protected:
    void paintEvent(QPaintEvent *event) override;
};

struct XPCombo::Impl
{
    explicit Impl(XPCombo *combo);

    XPCombo *q;
    QComboBox *ItemList;
    ComboFace *BackMain;
    DropButtonPart *DropButton;
    QLineEdit *TextField;
    std::array<QImage, 4> Img;
    int shownPicture = DropNormal;

    bool enabled = false;
    bool tagCode = false;
    QString fileName;
    QString fieldName;
    platform::OLE_COLOR backColor = 0xFFFFFF;
    platform::OLE_COLOR foreColor = platform::systemColor(platform::COLOR_WINDOWTEXT);
    CodeTable codes;
    int lastIndex = 0;
    QString currentCode;
    // The entry whose text the field took last, so that a choice of another entry with the
    // same text is still a change.
    int shownIndex = -1;
    bool replayingKey = false;
    // The release that ends the press which opened the list belongs to the drop button.
    bool swallowRelease = false;

    void ArrangeParts();
    void showPicture(int picture);
    void ToggleDropDown();
    void applyEnabled();
    void applyColours(bool face);

    // ItemList's click: the field takes the selected entry's text. A choice of another entry
    // raises Change also when its text is the same, unless `withinAdd` (AddItem raises it).
    void itemListClick(bool withinAdd = false);
    // ItemList selects an entry as code does it, then clicks.
    void selectEntry(int index, bool withinAdd = false);
    void setFieldText(const QString &text);
    void InsertItem(const QString &item, std::optional<int> index);
    QString listFilePath() const;

    bool textFieldEvent(QEvent *event);
    bool listEvent(QEvent *event);
    void raiseMouse(bool down, QMouseEvent *event);
};

} // namespace controls
