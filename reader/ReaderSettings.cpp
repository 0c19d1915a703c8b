/*
 * Loads and saves the reader's settings, using QSettings only to parse and format INI text in a
 * temporary folder. Reading takes the real file's bytes, checks them, copies them and then fills
 * the structure from the copy; writing formats a fresh copy and puts its bytes in the real place.
 * Two key tables drive both directions, so a key added to a table is read, checked and written
 * alike. The translation panel flag and the list of positions are handled separately on each side.
 */
#include "ReaderSettings.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <ReadOnlyFile.h>
#include <RegularFile.h>
#include <WriteAll.h>
#include <cmath>

namespace reader {

namespace {
// A settings file holds a few hundred bytes; anything larger is not ours.
constexpr std::int64_t LargestSettingsFile = 256 * 1024;

// One whole-number setting: its key, the member it fills and the inclusive bounds a stored value
// must meet.
struct IntKey
{
    const char *key;
    int ReaderSettings::*value;
    int least;
    int most;
};
struct StringKey
{
    const char *key;
    QString ReaderSettings::*value;
    // Decides whether a stored text may replace the default; it is asked on reading only, not on
    // writing.
    bool (*valid)(const QString &);
};

bool anyText(const QString &)
{
    return true;
}
bool isFont(const QString &text)
{
    // A font sized in pixels has a pointSizeF() of -1, so the lower bound refuses it too.
    QFont font;
    return font.fromString(text) && font.pointSizeF() >= 4 && font.pointSizeF() <= 200;
}
bool isColour(const QString &text)
{
    return QColor::isValidColorName(text);
}

const IntKey IntKeys[] = {
    { "Rate", &ReaderSettings::rate, -10, 10 },
    { "Volume", &ReaderSettings::volume, 0, 100 },
    { "Format", &ReaderSettings::format, 4, 39 },
    { "Style", &ReaderSettings::style, 0, 5 },
    { "Theme", &ReaderSettings::theme, 0, 4 },
};
const StringKey StringKeys[] = {
    { "Voice", &ReaderSettings::voice, anyText },
    { "AudioOutput", &ReaderSettings::output, anyText },
    { "TextFont", &ReaderSettings::textFont, isFont },
    { "TextColor", &ReaderSettings::textColor, isColour },
    { "LastFile", &ReaderSettings::lastFile, anyText },
};
constexpr char TranslationPanelKey[] = "TranslationPanel";
constexpr char PositionsKey[] = "Positions";

// Gives nothing for a missing key as well as for a bad value; a caller that must tell them apart
// asks contains().
std::optional<int> intValue(const QSettings &ini, const char *key, int least, int most)
{
    bool number = false;
    // Parsing as double accepts whole numbers in other spellings, such as "1e1" for 10, while
    // "7.5" fails the floor test. The range is checked before the cast because converting a double
    // that does not fit an int is undefined.
    const double value = ini.value(QLatin1String(key)).toString().toDouble(&number);
    if (!number || !std::isfinite(value) || value != std::floor(value) || value < least || value > most)
        return std::nullopt;
    return int(value);
}

// Returns the keys whose values are not used.
QStringList read(const QSettings &ini, ReaderSettings &settings)
{
    QStringList rejected;
    for (const IntKey &key : IntKeys) {
        if (const std::optional<int> value = intValue(ini, key.key, key.least, key.most))
            settings.*key.value = *value;
        else if (ini.contains(QLatin1String(key.key)))
            rejected.append(QLatin1String(key.key));
    }
    for (const StringKey &key : StringKeys) {
        const QVariant value = ini.value(QLatin1String(key.key));
        // QSettings turns an unquoted value with commas into a string list, so the type is checked
        // before the text. An empty string that fails its check, as an unset font or colour does
        // after a save, keeps the default without being reported.
        if (value.typeId() == QMetaType::QString && key.valid(value.toString()))
            settings.*key.value = value.toString();
        else if (ini.contains(QLatin1String(key.key)) && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            rejected.append(QLatin1String(key.key));
    }
    const QString panel = ini.value(QLatin1String(TranslationPanelKey)).toString();
    // Any other spelling, "1" or "True" included, means closed and is not reported as rejected.
    settings.translationPanel = panel == u"true";
    return rejected;
}

void readPositions(QSettings &ini, ReaderSettings &settings)
{
    // The stored size is only an upper limit here: a file claiming 5000 entries has its first 20
    // looked at.
    const int count = std::min<int>(ini.beginReadArray(QLatin1String(PositionsKey)), int(ReaderSettings::RememberedFiles));
    for (int i = 0; i < count; ++i) {
        ini.setArrayIndex(i);
        const QString file = ini.value(QStringLiteral("File")).toString();
        const std::optional<int> position = intValue(ini, "Position", 0, std::numeric_limits<int>::max());
        // Entries without a name or a usable position are dropped silently. For a file listed
        // twice the first entry wins, which is the more recent one.
        if (!file.isEmpty() && position && !settings.positionIn(file))
            settings.positions.append({ file, *position });
    }
    ini.endArray();
}
} // namespace

std::optional<qsizetype> ReaderSettings::positionIn(const QString &file) const
{
    // Paths are compared as exact strings, so two spellings of one file count as two files. An
    // empty result means the file is not remembered, unlike a stored position of 0.
    for (const auto &[path, position] : positions) {
        if (path == file)
            return position;
    }
    return std::nullopt;
}

void ReaderSettings::setPosition(const QString &file, qsizetype position)
{
    // Removing the old entry before prepending keeps one entry per file and moves it to the front.
    // A 21st file therefore pushes out the one set longest ago.
    positions.removeIf([&](const std::pair<QString, qsizetype> &entry) { return entry.first == file; });
    positions.prepend({ file, position });
    if (positions.size() > RememberedFiles)
        positions.resize(RememberedFiles);
}

QString readerSettingsPath()
{
    const QString chosen = qEnvironmentVariable("SPEAKDESK_READER_SETTINGS");
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/speakdesk/Read.ini");
}

ReaderSettings readReaderSettings(QString &problem)
{
    ReaderSettings settings;
    const QString path = readerSettingsPath();
    // exists() follows links and is false for a dangling one; the second test sends such a link on
    // to the read below instead of passing it off as a missing file.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return settings;
    // QSettings would wait on a FIFO and read a device without end: the bytes are read here,
    // without waiting and within a bound, and QSettings parses a private copy.
    platform::ReadOnlyFile file(path);
    std::optional<QByteArray> bytes;
    if (file.isOpen())
        bytes = file.readAll(LargestSettingsFile);
    if (!bytes) {
        problem = QStringLiteral("%1 is not used: %2")
                      .arg(path, file.tooLarge() ? QStringLiteral("it is larger than %1 bytes.").arg(LargestSettingsFile)
                                                 : file.errorString());
        return settings;
    }
    // This also refuses UTF-16 text, where plain letters carry zero bytes.
    if (bytes->contains('\0')) {
        problem = QStringLiteral("%1 is not used: it is no text file.").arg(path);
        return settings;
    }
    // The folder is deleted when the function returns; the QSettings declared after it is
    // destroyed first.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Read.ini"));
    if (const QString failure = platform::saveFileContents(copy, *bytes); !failure.isEmpty()) {
        problem = QStringLiteral("%1 is not used: %2").arg(path, failure);
        return settings;
    }
    QSettings ini(copy, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        problem = QStringLiteral("%1 is not used: it is no settings file.").arg(path);
        return settings;
    }
    ini.beginGroup(QStringLiteral("Read"));
    // An existing but empty file ends here too, so unlike a missing one it is reported.
    if (ini.childKeys().isEmpty() && ini.childGroups().isEmpty()) {
        problem = QStringLiteral("%1 is not used: it holds no settings of the reader.").arg(path);
        return settings;
    }
    // Both readers rely on the group opened above, since they name their keys without it.
    const QStringList rejected = read(ini, settings);
    readPositions(ini, settings);
    // The good values are already in the structure, so here the problem is a notice beside usable
    // settings.
    if (!rejected.isEmpty())
        problem = QStringLiteral("%1: the values of %2 are not used.").arg(path, rejected.join(QStringLiteral(", ")));
    return settings;
}

bool writeReaderSettings(const ReaderSettings &settings, QString &error)
{
    const QString path = readerSettingsPath();
    // A rename would put a file where a FIFO, a device or a folder stood.
    if (const QString other = platform::notRegularFile(path); !other.isEmpty()) {
        error = other;
        return false;
    }
    QTemporaryDir folder;
    // The copy starts empty, so keys the reader does not know disappear from the real file at the
    // next save, and values rejected on reading give way to what the structure holds.
    const QString copy = folder.filePath(QStringLiteral("Read.ini"));
    {
        QSettings ini(copy, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Read"));
        for (const IntKey &key : IntKeys)
            ini.setValue(QLatin1String(key.key), settings.*key.value);
        for (const StringKey &key : StringKeys)
            ini.setValue(QLatin1String(key.key), settings.*key.value);
        ini.setValue(QLatin1String(TranslationPanelKey), settings.translationPanel);
        // Passing the size writes it even for an empty list, which then reads back as no entries.
        ini.beginWriteArray(QLatin1String(PositionsKey), int(settings.positions.size()));
        for (int i = 0; i < settings.positions.size(); ++i) {
            ini.setArrayIndex(i);
            ini.setValue(QStringLiteral("File"), settings.positions.at(i).first);
            ini.setValue(QStringLiteral("Position"), qlonglong(settings.positions.at(i).second));
        }
        ini.endArray();
        ini.endGroup();
        // Writes the copy now, so that status() can report a failure and the bytes are on disk
        // when it is opened below.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            error = QStringLiteral("The settings could not be put together.");
            return false;
        }
    }
    QFile made(copy);
    if (!made.open(QIODevice::ReadOnly)) {
        error = made.errorString();
        return false;
    }
    const QByteArray bytes = made.readAll();
    // mkpath() also succeeds when the folder is already there; on a first save it creates the
    // missing parents.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("Cannot create the folder %1.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    error = platform::saveFileContents(path, bytes);
    return error.isEmpty();
}

} // namespace reader
