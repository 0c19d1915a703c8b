#include "ReadProgram.h"

#include "Main.h"

#include <QApplication>

namespace reader {

int runRead()
{
    Main window;
    if (!window.Load())
        return 1;
    window.show();
    return QApplication::exec();
}

} // namespace reader
