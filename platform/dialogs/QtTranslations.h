#pragma once

#include <QLocale>

namespace platform {

// The language Qt's own texts (standard buttons, file dialogs, message boxes) are shown in: the
// system's, and Chinese (China) when the system names none (the C or POSIX locale).
QLocale qtTranslationLocale(const QLocale &system);

// Loads Qt's own translations for the system's language (Debian's qt6-translations-l10n) into
// the application, so the chrome around our Chinese captions speaks Chinese too. Call once, after
// the application object exists. False when there are none for that language: Qt's English stays.
bool installQtTranslations(const QLocale &system = QLocale::system());

} // namespace platform
