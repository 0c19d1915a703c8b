/*
 * Reads the arguments left to right into one action and at most one file name. The first help,
 * version or error found returns at once, so whatever follows it is not looked at; with no
 * arguments the result is Run with an empty file.
 */
#include "CommandLine.h"

namespace reader {

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    bool options = true;
    for (const QString &argument : arguments) {
        // After the first "--" no argument is an option, so "--" followed by "-a.txt" opens
        // "-a.txt".
        if (options && argument == u"--") {
            options = false;
        } else if (options && (argument == u"--help" || argument == u"-h")) {
            return { Action::Help, {}, {} };
        } else if (options && (argument == u"--version" || argument == u"-v")) {
            return { Action::Version, {}, {} };
        } else if (options && argument.startsWith(u'-') && argument.size() > 1) {
            // A lone "-" is too short to count as an option and is taken as a file name.
            return { Action::Error, {}, QStringLiteral("未知的选项“%1”。").arg(argument) };
        } else if (!line.file.isEmpty()) {
            return { Action::Error, {}, QStringLiteral("一次只能打开一个文件。") };
        } else if (argument.isEmpty()) {
            return { Action::Error, {}, QStringLiteral("文件名是空的。") };
        } else {
            line.file = argument;
        }
    }
    return line;
}

QString CommandLine::usage()
{
    return QStringLiteral("用法：Read [选项] [文件]\n"
                          "朗读精灵：朗读文本，标出正在朗读的词。\n"
                          "\n"
                          "文件：要打开的文本文件或文档（txt、pdf、epub、html、docx、odt），如同“来自文件”打开一样；\n"
                          "      朗读精灵已经在运行时，文件交给正在运行的窗口打开。\n"
                          "\n"
                          "选项：\n"
                          "  -h, --help     显示本帮助后退出\n"
                          "  -v, --version  显示版本后退出\n"
                          "  --             之后的参数都是文件名\n");
}

} // namespace reader
