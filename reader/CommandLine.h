#pragma once

#include <QString>
#include <QStringList>

namespace reader {

// What Read was asked to do on its command line.
struct CommandLine
{
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    QString file; // a text or document file to open, as "来自文件" opens it
    QString error; // for Error: what is wrong, in Chinese

    // arguments: without the program's own name.
    static CommandLine parse(const QStringList &arguments);
    static QString usage();
};

} // namespace reader
