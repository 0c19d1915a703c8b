#include "CommandLine.h"
#include "ReadProgram.h"
#include "TextFileLoader.h"

#include <FontConfig.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Answered before any window system is asked for: a terminal without a display can ask too.
    const reader::CommandLine line = reader::CommandLine::parse(arguments);
    switch (line.action) {
    case reader::CommandLine::Action::Help:
        std::fputs(reader::CommandLine::usage().toUtf8().constData(), stdout);
        return 0;
    case reader::CommandLine::Action::Version:
        std::printf("Read %s\n", SPEAKDESK_VERSION);
        return 0;
    case reader::CommandLine::Action::Error:
        std::fprintf(stderr, "Read: %s\n请用 Read --help 查看用法。\n", line.error.toUtf8().constData());
        return 2;
    case reader::CommandLine::Action::Run:
        break;
    }
    platform::startFontConfigInBackground();
    QApplication app(argc, argv);
    const int status = reader::runRead(line.file);
    // A document closed with the window may still be inside a parser that cannot be stopped
    // midway: the program ends now rather than wait for it.
    if (reader::TextFileLoader::running() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
