#include "UpdateProgram.h"

#include "Form1.h"

#include <QApplication>

namespace updater {

int runUpdate()
{
    Form1 window;
    window.show();
    return QApplication::exec();
}

} // namespace updater
