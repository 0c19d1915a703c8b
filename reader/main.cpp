#include "ReadProgram.h"
#include "TextFileLoader.h"

#include <FontConfig.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    platform::startFontConfigInBackground();
    QApplication app(argc, argv);
    const int status = reader::runRead();
    // A document closed with the window may still be inside a parser that cannot be stopped
    // midway: the program ends now rather than wait for it.
    if (reader::TextFileLoader::running() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
