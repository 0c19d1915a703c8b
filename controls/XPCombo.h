#pragma once

#include <OleColor.h>
#include <QWidget>
#include <WindowTypes.h>
#include <memory>
#include <optional>

namespace platform {
class IPropertyBag;
}

namespace controls {

// The skinned combo box: a white face with a blue-grey border, a borderless text field and a
// drawn drop button over a plain drop-down list that holds the entries. Entries may carry a
// code ("code=text"; the first 100 entries only), and the list can be written to and read from
// a plain-text list file. Errors reach the caller as RunTimeError, except list-file errors.
class XPCombo : public QWidget
{
    Q_OBJECT
public:
    // A new instance: text "0", Enabled flag off, no codes, no list file.
    explicit XPCombo(QWidget *parent = nullptr);
    ~XPCombo() override;

    // Loading at run time: reads the stored properties (a missing key takes its default) and
    // arranges the parts. A stored ListIndex the empty list does not have fails.
    void Load(platform::IPropertyBag *stored);
    void WriteProperties(platform::IPropertyBag *bag) const;

    // The text field's text; setting it raises Change when it differs.
    QString Text() const;
    void setText(const QString &value);
    QString FileName() const;
    void setFileName(const QString &value);
    // The text field's background; set at run time the face's too.
    platform::OLE_COLOR BackColor() const;
    void setBackColor(platform::OLE_COLOR value);
    platform::OLE_COLOR ForeColor() const;
    void setForeColor(platform::OLE_COLOR value);
    // −1 clears the selection and keeps the text; outside −1 … ListCount − 1 fails.
    int ListIndex() const;
    void setListIndex(int value);
    int ListCount() const;
    bool Locked() const;
    void setLocked(bool value);
    // 0: no limit.
    int MaxLength() const;
    void setMaxLength(int value);
    QString ToolTipText() const;
    void setToolTipText(const QString &value);
    QString FieldName() const;
    void setFieldName(const QString &value);
    int SelStart() const;
    int SelLength() const;
    // The selected text as a whole number; fails (type mismatch) when it is not one.
    int SelText() const;
    bool TagCode() const;
    void setTagCode(bool value);
    // Disabled, the text field is disabled and the face greyed; the list still opens.
    bool Enabled() const;
    void setEnabled(bool value);
    platform::HWND hwnd() const;

    // Adds an entry (at `index`, or at the end) and selects it; raises Change at its end.
    void AddItem(const QString &item, std::optional<int> index = std::nullopt);
    void UpdateItem(const QString &item, int index);
    // An entry (the last without an index), with its code when codes are on.
    QString GetItem(std::optional<int> index = std::nullopt) const;
    // Removes an entry (the last without an index); an index beyond the last entry fails.
    void RemoveItem(std::optional<int> index = std::nullopt);
    void Clear();
    QString GetTagCode();
    // Selects the next entry from `start` whose code is `code`; `start` then names the one
    // after it.
    bool SetTagCode(const QString &code, int &start);
    void SaveToFile();
    bool LoadedFromFile();
    void ResetPic();

Q_SIGNALS:
    void Click();
    void Change();
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseDown(int Button, int Shift, float X, float Y);
    // A key code or character the host sets goes back to the text field; 0 cancels the key.
    void KeyPress(int &KeyAscii);
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace controls
