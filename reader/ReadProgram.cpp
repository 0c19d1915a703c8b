#include "ReadProgram.h"

#include "Main.h"

#include <QApplication>
#include <QtTranslations.h>
#include <SpVoice.h>

namespace reader {

int runRead()
{
    // The speech engine starts beside the window being built.
    platform::SpVoice::prepare();
    platform::installQtTranslations();
    Main window;
    if (!window.Load())
        return 1;
    window.show();
    return QApplication::exec();
}

} // namespace reader
