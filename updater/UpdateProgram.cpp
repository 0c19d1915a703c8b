#include "UpdateProgram.h"

#include "Form1.h"

#include <QApplication>
#include <QtTranslations.h>

namespace updater {

int runUpdate()
{
    // The question box's 是/否 and other Qt texts in the user's language (Chinese by default).
    platform::installQtTranslations();
    Form1 window;
    window.show();
    return QApplication::exec();
}

} // namespace updater
