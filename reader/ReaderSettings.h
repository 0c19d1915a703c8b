#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace reader {

// What the reader remembers between runs. Kept in one INI file: SPEAKDESK_READER_SETTINGS, else
// speakdesk/Read.ini in the user's configuration folder.
struct ReaderSettings
{
    static constexpr qsizetype RememberedFiles = 20;

    QString voice; // a voice token's id; empty: the first listed
    int rate = 0;
    int volume = 100;
    int format = 22; // SAFT22kHz16BitMono
    QString output; // an audio output's description; empty: the first listed
    int style = 0; // 风格1..风格6 as 0..5
    int theme = 0; // 蓝色, 银色, 橄榄色, 视觉色, 棕色 as 0..4
    QString textFont; // QFont::toString(); empty: the box's own
    QString textColor; // #rrggbb; empty: the palette's
    bool translationPanel = false;
    QString lastFile;
    // Where reading stopped in each file, the most recent first.
    QList<std::pair<QString, qsizetype>> positions;

    std::optional<qsizetype> positionIn(const QString &file) const;
    void setPosition(const QString &file, qsizetype position);
};

QString readerSettingsPath();

// The settings in the file; a missing file gives the defaults. A file that cannot be used (no
// regular file, too large, unreadable) gives the defaults and says why in problem; a value out
// of its range or of the wrong kind gives that value's default.
ReaderSettings readReaderSettings(QString &problem);
// Replaces the file at once and whole; false with error set when it cannot.
bool writeReaderSettings(const ReaderSettings &settings, QString &error);

} // namespace reader
