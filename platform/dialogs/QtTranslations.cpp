/*
 * Chooses a locale for Qt's own texts and installs the matching "qt" translation from Qt's
 * translations folder.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace platform {

QLocale qtTranslationLocale(const QLocale &system)
{
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    return system;
}

bool installQtTranslations(const QLocale &system)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(qtTranslationLocale(system), QStringLiteral("qt"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The application is the translator's parent and deletes it, so the unique_ptr lets go here;
    // after a failed load it deletes the translator itself.
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace platform
