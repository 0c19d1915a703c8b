#include "ReadProgram.h"

#include <FontConfig.h>
#include <QApplication>

int main(int argc, char **argv)
{
    platform::startFontConfigInBackground();
    QApplication app(argc, argv);
    return reader::runRead();
}
