/*
 * Keeps a text field, the selected entry of a list and an optional code per entry in step, and
 * stores and restores them as properties. Selections made by the program go through selectEntry,
 * those made by the person arrive by the activated signal, and both end in itemListClick, which
 * copies the entry's text to the field. A change of the field's text raises Change by itself; some
 * methods also raise it at their end, whether or not the text changed. Codes stand at the
 * positions of their entries, so with codes on an insertion or removal has to touch both.
 */
#include "RunTimeError.h"
#include "StoredFont.h"
#include "XPComboPrivate.h"

#include <PropertyBag.h>
#include <QApplication>
#include <WindowHandles.h>

namespace controls {

XPCombo::XPCombo(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>(this))
{
    // Qt emits activated only for a choice by the person, even of the entry already selected;
    // selections by the program call itemListClick through selectEntry.
    QObject::connect(d->ItemList, &QComboBox::activated, this, [this] { d->itemListClick(); });
    QObject::connect(d->TextField, &QLineEdit::textChanged, this, &XPCombo::Change);
    for (QWidget *part : { static_cast<QWidget *>(d->BackMain), static_cast<QWidget *>(d->DropButton),
             static_cast<QWidget *>(d->TextField) })
        part->installEventFilter(this);
    d->ArrangeParts();
}

XPCombo::~XPCombo() = default;

void XPCombo::Load(platform::IPropertyBag *stored)
{
    const auto read = [stored](const char *key, const QVariant &absent) {
        return platform::ReadProperty(stored, QLatin1String(key), absent);
    };
    const QFont container = parentWidget() ? parentWidget()->font() : QApplication::font();
    d->setFieldText(read("Text", QStringLiteral("0")).toString());
    d->backColor = read("BackColor", 0xFFFFFFu).toUInt();
    d->applyColours(false);
    setFont(ReadFontProperty(stored, QStringLiteral("Font"), container));
    d->foreColor = read("ForeColor", platform::systemColor(platform::COLOR_WINDOWTEXT)).toUInt();
    d->applyColours(false);
    // The check is against the list as it is now. The default −1 passes on an empty list; any
    // other value throws there, and the properties below are then not read.
    setListIndex(read("ListIndex", -1).toInt());
    setLocked(read("Locked", false).toBool());
    setMaxLength(read("MaxLength", 0).toInt());
    setToolTipText(read("ToolTipText", QString()).toString());
    d->fieldName = read("FieldName", QString()).toString();
    d->ArrangeParts();
    d->enabled = read("Enabled", false).toBool();
    d->tagCode = read("TagCode", false).toBool();
    d->fileName = read("FileName", QString()).toString();
}

void XPCombo::WriteProperties(platform::IPropertyBag *bag) const
{
    const auto write = [bag](const char *key, const QVariant &value, const QVariant &absent) {
        platform::WriteProperty(bag, QLatin1String(key), value, absent);
    };
    const QFont container = parentWidget() ? parentWidget()->font() : QApplication::font();
    write("Text", Text(), QStringLiteral("0"));
    write("BackColor", d->backColor, 0xFFFFFFu);
    WriteFontProperty(bag, QStringLiteral("Font"), font(), container);
    write("ForeColor", d->foreColor, platform::systemColor(platform::COLOR_WINDOWTEXT));
    write("ListIndex", ListIndex(), -1);
    write("Locked", Locked(), false);
    write("MaxLength", MaxLength(), 0);
    write("ToolTipText", ToolTipText(), QString());
    write("FieldName", d->fieldName, QString());
    write("Enabled", d->enabled, false);
    write("TagCode", d->tagCode, false);
    write("SelStart", SelStart(), 0);
    write("SelLength", SelLength(), 0);
    // SelText() would throw here for a selection that is not a whole number, an empty one
    // included, so the raw text is written.
    write("SelText", d->TextField->selectedText(), QString());
    write("FileName", d->fileName, QString());
}

// --- properties --------------------------------------------------------------------------

QString XPCombo::Text() const
{
    return d->TextField->text();
}
void XPCombo::setText(const QString &value)
{
    d->setFieldText(value);
}

void XPCombo::Impl::setFieldText(const QString &text)
{
    // The field raises Change itself, for typing as for this. A text set by the program shows
    // from its start.
    if (TextField->text() != text) {
        TextField->setText(text);
        TextField->setCursorPosition(0);
    }
}

QString XPCombo::FileName() const
{
    return d->fileName;
}
void XPCombo::setFileName(const QString &value)
{
    d->fileName = value;
}

platform::OLE_COLOR XPCombo::BackColor() const
{
    return d->backColor;
}
void XPCombo::setBackColor(platform::OLE_COLOR value)
{
    d->backColor = value;
    d->applyColours(true);
}

platform::OLE_COLOR XPCombo::ForeColor() const
{
    return d->foreColor;
}
void XPCombo::setForeColor(platform::OLE_COLOR value)
{
    d->foreColor = value;
    d->applyColours(false);
}

int XPCombo::ListIndex() const
{
    return d->ItemList->currentIndex();
}
void XPCombo::setListIndex(int value)
{
    if (value < -1 || value >= ListCount())
        throw RunTimeError::invalidPropertyValue();
    d->selectEntry(value);
    // With −1 both the field's text and currentCode stay as they were.
    if (value >= 0) {
        d->setFieldText(d->ItemList->itemText(value));
        d->currentCode = d->tagCode && value < CodeTable::Slots ? d->codes.code(value) : QString();
    }
}

int XPCombo::ListCount() const
{
    return d->ItemList->count();
}

bool XPCombo::Locked() const
{
    return d->TextField->isReadOnly();
}
void XPCombo::setLocked(bool value)
{
    d->TextField->setReadOnly(value);
}

int XPCombo::MaxLength() const
{
    const int length = d->TextField->maxLength();
    // The limit of a fresh field stands for "no limit" and is reported as 0, so setting exactly
    // that number also reads back as 0.
    return length == QLineEdit().maxLength() ? 0 : length;
}
void XPCombo::setMaxLength(int value)
{
    // A new limit puts the text cursor at the end; it stays where it was.
    const int cursor = d->TextField->cursorPosition();
    d->TextField->setMaxLength(value > 0 ? value : QLineEdit().maxLength());
    d->TextField->setCursorPosition(cursor);
}

QString XPCombo::ToolTipText() const
{
    return d->TextField->toolTip();
}
void XPCombo::setToolTipText(const QString &value)
{
    d->TextField->setToolTip(value);
}

QString XPCombo::FieldName() const
{
    return d->fieldName;
}
void XPCombo::setFieldName(const QString &value)
{
    d->fieldName = value;
}

int XPCombo::SelStart() const
{
    const QLineEdit *field = d->TextField;
    // Qt gives −1 as the selection's start when nothing is selected; the cursor position takes its
    // place.
    return field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
}

int XPCombo::SelLength() const
{
    return static_cast<int>(d->TextField->selectedText().size());
}

int XPCombo::SelText() const
{
    bool whole = false;
    // Spaces around the number are allowed: " 12 " gives 12, while "1.5" or an empty selection
    // throws.
    const int number = d->TextField->selectedText().trimmed().toInt(&whole);
    if (!whole)
        throw RunTimeError::typeMismatch();
    return number;
}

bool XPCombo::TagCode() const
{
    return d->tagCode;
}
void XPCombo::setTagCode(bool value)
{
    d->tagCode = value;
}

bool XPCombo::Enabled() const
{
    return d->enabled;
}
void XPCombo::setEnabled(bool value)
{
    d->enabled = value;
    d->applyEnabled();
}

platform::HWND XPCombo::hwnd() const
{
    return platform::windowHandle(const_cast<XPCombo *>(this));
}

// --- the list ------------------------------------------------------------------------------

void XPCombo::Impl::selectEntry(int index, bool withinAdd)
{
    {
        // The box's own signals are held back; the effects of the selection come from the direct
        // call below. For −1 there is no such call: the text stays, and the reset shownIndex makes
        // the next choice count as another entry.
        const QSignalBlocker blocker(ItemList);
        ItemList->setCurrentIndex(index);
    }
    if (index >= 0)
        itemListClick(withinAdd);
    else
        shownIndex = -1;
}

// Raises Change once for a new choice. A differing text raises it through the field; two entries
// with the same text, say "A" at 0 and at 1, need shownIndex to tell that the entry changed.
// Choosing the same entry again with its text still in the field raises nothing. withinAdd leaves
// the second case to AddItem, which raises Change itself.
void XPCombo::Impl::itemListClick(bool withinAdd)
{
    const int index = ItemList->currentIndex();
    const bool otherEntry = index != shownIndex;
    shownIndex = index;
    const QString text = ItemList->currentText();
    if (TextField->text() != text)
        setFieldText(text);
    else if (otherEntry && !withinAdd)
        Q_EMIT q->Change();
}

// Adds the entry and, with codes on, its code at the same position. An empty item adds nothing and
// leaves lastIndex alone. Signals are not blocked here, so the callers do it.
void XPCombo::Impl::InsertItem(const QString &item, std::optional<int> index)
{
    QString entry = item;
    QString code;
    if (tagCode) {
        const ParsedItem parsed = ParseItem(item);
        entry = parsed.text;
        code = parsed.code;
        if (parsed.item.isEmpty())
            return;
    } else if (item.isEmpty()) {
        return;
    }
    if (!index) {
        ItemList->addItem(entry);
        lastIndex = ItemList->count() - 1;
        if (tagCode)
            codes.append(lastIndex, code);
        return;
    }
    ItemList->insertItem(*index, entry);
    // Entries after the insertion keep being the entries they were.
    if (shownIndex >= *index)
        ++shownIndex;
    if (tagCode)
        codes.insert(*index, code);
    lastIndex = *index;
}

void XPCombo::AddItem(const QString &item, std::optional<int> index)
{
    // A negative index means the front, and one past the last entry means the end. With 3 entries,
    // 2 inserts before the last and 3 appends; on an empty list even 0 appends.
    if (index && *index < 0)
        index = 0;
    if (index && *index > ListCount() - 1)
        index.reset();
    {
        const QSignalBlocker blocker(d->ItemList);
        d->InsertItem(item, index);
    }
    // After an empty item lastIndex still names an earlier entry, which may be beyond a list that
    // has shrunk since.
    if (d->lastIndex >= ListCount())
        throw RunTimeError::invalidPropertyValue();
    d->selectEntry(d->lastIndex, true);
    d->setFieldText(d->ItemList->currentText());
    Q_EMIT Change();
}

void XPCombo::UpdateItem(const QString &item, int index)
{
    if (index < 0 || index > ListCount() - 1)
        return;
    // An entry without a code of its own is stored whole, so "5=Five" stays as it is; one with a
    // code is split into text and code.
    if (!d->tagCode || index >= CodeTable::Slots || index > d->codes.highest()) {
        d->ItemList->setItemText(index, item);
    } else {
        const ParsedItem parsed = ParseItem(item);
        d->ItemList->setItemText(index, parsed.text);
        d->codes.setCode(index, parsed.code);
        d->lastIndex = index;
    }
    // The field takes the text of the selected entry, which need not be the updated one; with none
    // selected it becomes empty.
    d->setFieldText(d->ItemList->currentText());
    Q_EMIT Change();
}

QString XPCombo::GetItem(std::optional<int> index) const
{
    if (!index) {
        if (ListCount() == 0)
            return {};
        index = ListCount() - 1;
    }
    // A negative index counts as 0. One past the end is not an error: Qt returns an empty text for
    // it.
    const int i = std::max(*index, 0);
    const QString text = d->ItemList->itemText(i);
    if (d->tagCode && i < CodeTable::Slots)
        return d->codes.code(i) + QLatin1Char('=') + text;
    return text;
}

void XPCombo::RemoveItem(std::optional<int> index)
{
    if (!index) {
        if (ListCount() == 0)
            return;
        index = ListCount() - 1;
    }
    const int i = std::max(*index, 0);
    // On an empty list any index given fails, since 0 is already above −1, whereas a call without
    // an index returns quietly above.
    if (i > ListCount() - 1)
        throw RunTimeError::invalidArgument();
    if (d->tagCode)
        d->codes.shiftDown(i);
    {
        const QSignalBlocker blocker(d->ItemList);
        // Removing the selected entry leaves none selected, as the list box does.
        const bool selected = d->ItemList->currentIndex() == i;
        d->ItemList->removeItem(i);
        if (selected)
            d->ItemList->setCurrentIndex(-1);
    }
    // Keeps shownIndex on its entry: with 3 shown, removing 1 gives 2, removing 3 gives −1, and
    // removing 5 leaves 3.
    d->shownIndex = d->shownIndex == i ? -1 : d->shownIndex > i ? d->shownIndex - 1 : d->shownIndex;
    Q_EMIT Change();
}

void XPCombo::Clear()
{
    {
        // The text field keeps its text, and no Change is raised.
        const QSignalBlocker blocker(d->ItemList);
        d->ItemList->clear();
    }
    d->shownIndex = -1;
    d->codes.clear();
}

QString XPCombo::GetTagCode()
{
    // Worked out afresh from the selection, so it stays empty with codes off, nothing selected or
    // an entry beyond the code slots.
    d->currentCode.clear();
    const int index = ListIndex();
    if (index >= 0 && d->tagCode && index < CodeTable::Slots)
        d->currentCode = d->codes.code(index);
    return d->currentCode;
}

bool XPCombo::SetTagCode(const QString &code, int &start)
{
    // The search ends at the last entry that can have a code; on an empty list this is −1, and
    // start goes back to 0.
    const int last = std::min(ListCount() - 1, CodeTable::Slots - 1);
    if (start > last)
        start = 0;
    d->currentCode = code.trimmed().toUpper();
    const int found = d->currentCode.isEmpty() ? -1 : d->codes.find(d->currentCode, start, last);
    if (found >= 0) {
        d->selectEntry(found);
        d->setFieldText(d->ItemList->itemText(found));
        // Repeated calls cycle through equal codes: with last at 4, a hit at 2 sets start to 3,
        // and a hit at 4 sets it to 0.
        start = found + 1 > last ? 0 : found + 1;
    } else {
        d->selectEntry(-1);
        d->setFieldText(QString());
    }
    Q_EMIT Change();
    return found >= 0;
}

} // namespace controls
