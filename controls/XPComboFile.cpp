// The combo box's list file.

#include "ListFile.h"
#include "XPComboPrivate.h"

#include <CodePage.h>
#include <ProgramFolder.h>
#include <QFile>
#include <WriteAll.h>

namespace controls {

QString XPCombo::Impl::listFilePath() const
{
    // A name of spaces alone counts as none; a control named Cities then uses Cities.Txt in the
    // program folder.
    const QString path = fileName.trimmed();
    if (!path.isEmpty())
        return path;
    return platform::programFolder() + QLatin1Char('/') + q->objectName() + QStringLiteral(".Txt");
}

void XPCombo::SaveToFile()
{
    QStringList lines;
    // GetItem puts the code in front when codes are on, so the file carries the codes too.
    for (int i = 0; i < ListCount(); ++i)
        lines.append(GetItem(i));
    const platform::CodePage ansi(platform::ansiCodePage());
    const std::optional<QByteArray> bytes = ansi.encode(ListFileText(lines));
    // A file error, or an entry the code page cannot hold, ends the save; the old file stays.
    if (!bytes)
        return;
    platform::saveFileContents(d->listFilePath(), *bytes);
}

bool XPCombo::LoadedFromFile()
{
    QFile file(d->listFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return false;
    const platform::CodePage ansi(platform::ansiCodePage());
    const std::optional<QString> text = ansi.decodeLossy(bytes);
    if (!text)
        return false;
    const std::optional<ListFileEntries> content = ParseListFile(*text);
    if (!content)
        return false;
    {
        const QSignalBlocker blocker(d->ItemList);
        // Reached only after the whole file was read and parsed, so a failure above leaves the
        // present entries in place.
        d->ItemList->clear();
        d->shownIndex = -1;
        // Set before the entries go in, as InsertItem reads it to decide whether to split off a
        // code.
        d->tagCode = content->tagCode;
        for (const QString &entry : content->entries)
            d->InsertItem(entry, std::nullopt);
        // Qt selects the first entry added to an empty box; this undoes it. The text field is not
        // touched.
        d->ItemList->setCurrentIndex(-1);
    }
    return true;
}

} // namespace controls
