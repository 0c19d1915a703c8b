/*
 * Turns a command line into a ConvertOptions value, holds the usage text and works out where each
 * result is saved. parse goes through the arguments once from left to right, and the first error,
 * or the first help, version or voice list option, ends it without looking at the rest. When an
 * option is repeated, the later value replaces the earlier. Options that shape a conversion are
 * also gathered in settings, in a form parse can read again; --jobs and --worker stay out of it.
 */
#include "ConvertOptions.h"

#include "AudioFormats.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace reader {

namespace {

using platform::AudioFileType;

struct FileFormat
{
    // Both the value --format accepts and the extension of the output file.
    const char *name;
    AudioFileType type;
};
// A new row also needs the array size raised and its name added to the error text in parse and to
// the usage.
constexpr std::array<FileFormat, 5> FileFormats = { {
    { "mp3", AudioFileType::Mp3 },
    { "ogg", AudioFileType::OggVorbis },
    { "opus", AudioFileType::Opus },
    { "flac", AudioFileType::Flac },
    { "wav", AudioFileType::Wave },
} };

// parse refuses a name missing here as unknown before its chain of comparisons, so a new option
// with a value must be added in both places.
const QStringList ValueOptions = { QStringLiteral("--output-dir"), QStringLiteral("--format"),
    QStringLiteral("--voice"), QStringLiteral("--rate"), QStringLiteral("--volume"), QStringLiteral("--audio-format"),
    QStringLiteral("--subtitles"), QStringLiteral("--jobs") };

// Relies on the format types running without gaps from FirstAudioFormatType in the order of the
// positions. An unknown name gives -1, which parse tests for.
int audioFormatNamed(const QString &name)
{
    for (int position = 0; position < AudioFormatCount; ++position)
        if (audioFormatName(position).compare(name, Qt::CaseInsensitive) == 0)
            return FirstAudioFormatType + position;
    return -1;
}

// Both bounds are allowed values. Empty text, "5x" or a number too big for long gives nothing,
// just as a value out of range does.
std::optional<long> number(const QString &text, long lowest, long highest)
{
    bool ok = false;
    const long value = text.toLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Not in the usage: the program gives it to its own worker processes.
const QLatin1String WorkerOption("--worker");

// Starts from fresh options, so nothing parsed before the error reaches the caller.
ConvertOptions failure(const QString &error)
{
    ConvertOptions options;
    options.action = ConvertOptions::Action::Error;
    options.error = error;
    return options;
}

} // namespace

ConvertOptions::ConvertOptions()
    : audioFormat(audioFormatNamed(QStringLiteral("SAFT22kHz16BitMono")))
{
}

ConvertOptions ConvertOptions::parse(const QStringList &arguments)
{
    ConvertOptions options;
    bool onlyFiles = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // An empty argument lands here too and is refused. A file name that starts with a dash
        // needs "--" before it; otherwise it is read as an option.
        if (onlyFiles || !argument.startsWith(u'-')) {
            if (argument.isEmpty())
                return failure(QStringLiteral("文件名是空的。"));
            options.files.append(argument);
            continue;
        }
        if (argument == u"--") {
            onlyFiles = true;
            continue;
        }
        // Returning here passes over the check at the end that wants at least one file.
        if (argument == u"--help" || argument == u"-h") {
            options.action = Action::Help;
            return options;
        }
        if (argument == u"--version" || argument == u"-v") {
            options.action = Action::Version;
            return options;
        }
        if (argument == u"--list-voices") {
            options.action = Action::ListVoices;
            return options;
        }
        if (argument == u"--overwrite") {
            options.overwrite = true;
            options.settings.append(argument);
            continue;
        }
        if (argument == WorkerOption) {
            options.worker = true;
            continue;
        }
        // The rest take a value: "--name value" or "--name=value".
        const qsizetype equals = argument.indexOf(u'=');
        // Only the first equals sign splits: "--output-dir=a=b" gives the value "a=b".
        const QString name = equals > 0 ? argument.left(equals) : argument;
        // Options without a value end up here when given one, so "--overwrite=1" is refused as
        // unknown.
        if (!ValueOptions.contains(name))
            return failure(QStringLiteral("未知的选项“%1”。").arg(name));
        QString value;
        if (equals > 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even when it starts with a dash, which "--rate -5" needs.
            // Moving i on keeps the loop from reading it again as an option.
            value = arguments.at(++i);
        } else {
            return failure(QStringLiteral("选项“%1”缺少取值。").arg(argument));
        }
        if (name == u"--output-dir") {
            if (value.isEmpty())
                return failure(QStringLiteral("输出文件夹是空的。"));
            options.outputDir = value;
        } else if (name == u"--format") {
            const auto format = std::find_if(FileFormats.begin(), FileFormats.end(),
                [&](const FileFormat &f) { return value.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0; });
            if (format == FileFormats.end())
                return failure(QStringLiteral("未知的格式“%1”：可用 mp3、ogg、opus、flac 或 wav。").arg(value));
            options.fileType = format->type;
            // Taken from the table rather than from value, so "--format MP3" still gives the
            // extension "mp3".
            options.extension = QLatin1String(format->name);
        } else if (name == u"--voice") {
            options.voice = value;
        } else if (name == u"--rate") {
            options.rate = number(value, -10, 10);
            if (!options.rate)
                return failure(QStringLiteral("语速“%1”无效：应为 -10 到 10 的整数。").arg(value));
        } else if (name == u"--volume") {
            options.volume = number(value, 0, 100);
            if (!options.volume)
                return failure(QStringLiteral("音量“%1”无效：应为 0 到 100 的整数。").arg(value));
        } else if (name == u"--audio-format") {
            options.audioFormat = audioFormatNamed(value);
            if (options.audioFormat < 0)
                return failure(QStringLiteral("未知的声音格式“%1”：可用 SAFT8kHz8BitMono 到 SAFT48kHz16BitStereo。").arg(value));
        } else if (name == u"--subtitles") {
            // Cleared first, so the option replaces the default set instead of adding to it, and
            // "none" leaves it empty. "srt,lrc" sets both; an empty entry, as in "srt,", is
            // refused. Unlike --format, case matters here.
            options.subtitles = {};
            if (value != u"none") {
                for (const QString &format : value.split(u',')) {
                    if (format == u"srt")
                        options.subtitles |= Subtitles::Srt;
                    else if (format == u"lrc")
                        options.subtitles |= Subtitles::Lrc;
                    else
                        return failure(QStringLiteral("未知的字幕格式“%1”：可用 srt、lrc 或 none。").arg(format));
                }
            }
        } else if (name == u"--jobs") {
            const std::optional<long> jobs = number(value, 1, 64);
            if (!jobs)
                return failure(QStringLiteral("并行数“%1”无效：应为 1 到 64 的整数。").arg(value));
            options.jobs = int(*jobs);
            continue; // a worker converts its one file alone
        }
        // Stored as two entries whichever way it was written: "--rate=3" becomes "--rate" and "3".
        options.settings.append({ name, value });
    }
    // A worker may be started with no file among its arguments.
    if (options.files.isEmpty() && !options.worker)
        return failure(QStringLiteral("没有给出要转换的文件。"));
    return options;
}

QString ConvertOptions::usage()
{
    // Ranges, defaults and format names are written out by hand here, so a change to what parse
    // accepts or to a default must be repeated in this text.
    return QStringLiteral(
        "用法：speakdesk-convert [选项] 文件…\n"
        "把文本文件和文档（txt、pdf、epub、html、docx、odt）朗读成声音文件，\n"
        "默认保存在原文件旁边，文件名相同、扩展名为所选格式，并附带字幕。\n"
        "\n"
        "选项：\n"
        "  --output-dir 文件夹      保存到这个文件夹\n"
        "  --format 格式            mp3（默认）、ogg、opus、flac 或 wav\n"
        "  --voice 声音             声音的名称或标识（见 --list-voices）；默认“自动（中文 / 英文）”\n"
        "  --rate 语速              -10 到 10，默认 0\n"
        "  --volume 音量            0 到 100，默认 100\n"
        "  --audio-format 声音格式  如 SAFT22kHz16BitMono（默认）、SAFT48kHz16BitStereo\n"
        "  --subtitles 字幕         srt,lrc（默认）、srt、lrc 或 none\n"
        "  --jobs 数目              同时转换几个文件，默认 1\n"
        "  --overwrite              覆盖已有的文件（默认不覆盖，该文件算作失败）\n"
        "  --list-voices            列出可用的声音后退出\n"
        "  -h, --help               显示本帮助后退出\n"
        "  -v, --version            显示版本后退出\n"
        "  --                       之后的参数都是文件名\n"
        "\n"
        "按 Ctrl+C 中止：正在写的文件不会留下。\n"
        "退出状态：0 全部成功，1 有文件失败，2 用法错误，130 被中止。\n");
}

QString ConvertOptions::outputFor(const QString &file) const
{
    const QFileInfo input(file);
    // Without an output folder the result goes beside its input. Only the last suffix is replaced:
    // "books/a.b.pdf" as mp3 gives "books/a.b.mp3", or "out/a.b.mp3" with the folder "out".
    const QDir folder = outputDir.isEmpty() ? input.dir() : QDir(outputDir);
    return QDir::cleanPath(folder.filePath(input.completeBaseName() + u'.' + extension));
}

} // namespace reader
