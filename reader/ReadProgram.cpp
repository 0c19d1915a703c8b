#include "ReadProgram.h"

#include "Main.h"

#include <QApplication>
#include <QtTranslations.h>

namespace reader {

int runRead()
{
    platform::installQtTranslations();
    Main window;
    if (!window.Load())
        return 1;
    window.show();
    return QApplication::exec();
}

} // namespace reader
