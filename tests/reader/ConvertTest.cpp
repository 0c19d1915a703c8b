// speakdesk-convert as a person runs it from a terminal: the built program on files of the
// test's own, its outputs read back by real decoders and its subtitles parsed strictly.

#include "AudioFormats.h"
#include "ConvertOptions.h"
#include "Packages.h"
#include "PdfWriter.h"
#include "SoundDecoders.h"
#include "SubtitleFiles.h"
#include "WaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using reader::ConvertOptions;

namespace {

// English and Chinese are mixed on purpose: the Chinese sentence has different bytes in UTF-8 and
// GB18030. None of the sentences holds a character that HTML or XML would need escaped, so they
// can be pasted into markup as they are.
const QStringList Sentences = { QStringLiteral("The first sentence is here."),
    QStringLiteral("今天我们用电脑写了一个小程序。"), QStringLiteral("And a third one follows.") };

// What one run of the program left behind. An exit code of -1 means that it crashed, which no
// normal exit can report, since those lie between 0 and 255.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets a fresh object and with it an empty folder of its own, which is removed when the
// test ends. Inputs, outputs and temporaries all live there, so a test can list the folder to
// prove what a run left.
class Convert : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first missing tool ends the set-up with a fatal failure, and GoogleTest then does
        // not run the test body. The script tool is needed only by the terminal test.
        for (const char *tool : { "sndfile-convert", "ffmpeg", "ffprobe", "script" })
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is missing: run scripts/ensure-packages test";
        ASSERT_TRUE(folder.isValid());
    }

    // Runs the program to its end and collects both streams. They are pipes, so the program does
    // not see a terminal here.
    Outcome convert(const QStringList &arguments) const
    {
        QProcess process;
        // Relative arguments, such as an output folder given as "mp3", are resolved against the
        // test's folder because of this.
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(CONVERT_PROGRAM), arguments);
        process.waitForFinished(120000);
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
    }

    // Returns the full path, ready to be used as an argument. The file is closed on return, so its
    // bytes are on hand for a program started afterwards. A failed write is recorded but still
    // returns the path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
        return path;
    }

    QString writeZip(const QString &name, const QList<fixtures::ZipMember> &members) const
    {
        return write(name, fixtures::zipArchive(members));
    }

    // The sentences, one paragraph each, in every kind of file "来自文件" opens.
    QStringList writeInputs() const
    {
        QByteArray paragraphs;
        QByteArray html;
        QByteArray docx;
        QByteArray odt;
        QList<fixtures::PdfLine> lines;
        for (const QString &sentence : Sentences) {
            // The blank line after each sentence is what makes it a paragraph in plain text, as
            // the p elements do in the other kinds.
            paragraphs += sentence.toUtf8() + "\n\n";
            html += "<p>" + sentence.toUtf8() + "</p>";
            docx += "<w:p><w:r><w:t>" + sentence.toUtf8() + "</w:t></w:r></w:p>";
            odt += "<text:p>" + sentence.toUtf8() + "</text:p>";
            // The list's size is taken before the line is added, so the three lines stand at
            // heights 100, 140 and 180 and do not overlap.
            lines.append({ QPointF(72, 100 + 40 * double(lines.size())), sentence });
        }
        const QString pdf = folder.filePath(QStringLiteral("scan.pdf"));
        EXPECT_TRUE(fixtures::writePdf(pdf, { { lines } }));
        // The same text in a second encoding. No option names the encoding to the program, so it
        // has to find it out from the file.
        QStringEncoder gb18030("GB18030");
        const QByteArray chinese = gb18030(QString::fromUtf8(paragraphs));
        // Base names must stay different from each other: the outputs of one run go into one
        // folder and are named after the input without its extension, so two equal ones would
        // collide.
        return { write(QStringLiteral("utf8.txt"), paragraphs), write(QStringLiteral("gb18030.txt"), chinese),
            write(QStringLiteral("page.html"), "<html><body>" + html + "</body></html>"),
            writeZip(QStringLiteral("letter.docx"), fixtures::docxMembers(docx)),
            writeZip(QStringLiteral("book.epub"), fixtures::epubMembers({ html })),
            writeZip(QStringLiteral("note.odt"), fixtures::odtMembers(odt)), pdf };
    }

    // Hidden files are listed too, so a leftover temporary with a leading dot is seen. Sorting by
    // name lets callers compare the result with a fixed list; subfolders are left out.
    QStringList filesIn(const QString &subfolder = {}) const
    {
        return QDir(folder.filePath(subfolder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir folder;
};

} // namespace

// Every option, in both spellings where it has two, and what is refused with its reason.
TEST(ConvertOptions, EveryOptionIsTakenAndWhatIsWrongIsRefusedWithItsReason)
{
    const ConvertOptions defaults = ConvertOptions::parse({ QStringLiteral("a.txt") });
    EXPECT_EQ(defaults.action, ConvertOptions::Action::Convert);
    EXPECT_EQ(defaults.extension, QStringLiteral("mp3"));
    EXPECT_EQ(defaults.subtitles, reader::Subtitles::All);
    EXPECT_EQ(defaults.jobs, 1);
    // Only the last extension is replaced, so a.b.txt becomes a.b.mp3, and without an output
    // folder the result goes beside its input.
    EXPECT_EQ(defaults.outputFor(QStringLiteral("/books/a.b.txt")), QStringLiteral("/books/a.b.mp3"));

    // Mixes the form with a separate value and the form with an equals sign. The format is in
    // capitals, yet the extension comes out in small letters; the rate shows that a value may
    // begin with a minus; and after the bare double dash even --b.txt is a file.
    const ConvertOptions all = ConvertOptions::parse({ QStringLiteral("--output-dir"), QStringLiteral("/out"),
        QStringLiteral("--format=FLAC"), QStringLiteral("--voice"), QStringLiteral("gmw/en-US"),
        QStringLiteral("--rate=-3"), QStringLiteral("--volume"), QStringLiteral("40"),
        QStringLiteral("--audio-format"), QStringLiteral("SAFT48kHz16BitStereo"), QStringLiteral("--subtitles=lrc"),
        QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--overwrite"), QStringLiteral("a.txt"),
        QStringLiteral("--"), QStringLiteral("--b.txt") });
    EXPECT_EQ(all.action, ConvertOptions::Action::Convert) << all.error.toStdString();
    EXPECT_EQ(all.files, (QStringList { QStringLiteral("a.txt"), QStringLiteral("--b.txt") }));
    EXPECT_EQ(all.outputFor(QStringLiteral("a.txt")), QStringLiteral("/out/a.flac"));
    EXPECT_EQ(all.fileType, platform::AudioFileType::Flac);
    EXPECT_EQ(all.voice, QStringLiteral("gmw/en-US"));
    EXPECT_EQ(all.rate, -3);
    EXPECT_EQ(all.volume, 40);
    // The option is stored as an engine format type, while the name lookup counts from zero, so
    // the first type is subtracted.
    EXPECT_EQ(reader::audioFormatName(all.audioFormat - reader::FirstAudioFormatType),
        QStringLiteral("SAFT48kHz16BitStereo"));
    EXPECT_EQ(all.subtitles, reader::Subtitles::Lrc);
    EXPECT_EQ(all.jobs, 2);
    EXPECT_TRUE(all.overwrite);
    // A worker is given every option but the number of workers.
    EXPECT_FALSE(all.settings.contains(QStringLiteral("--jobs")));
    EXPECT_TRUE(all.settings.contains(QStringLiteral("--overwrite")));
    // The kept settings must be a valid command line again once a file is added. Parsing them
    // gives /out/x.flac, which shows that both the folder and the format came through.
    EXPECT_EQ(ConvertOptions::parse(all.settings + QStringList { QStringLiteral("x.txt") }).outputFor(QStringLiteral("x.txt")),
        QStringLiteral("/out/x.flac"));

    struct Case
    {
        QStringList arguments;
        ConvertOptions::Action action;
        QString error;
    };
    // Messages are compared whole, and the three kinds of action that are not errors must leave
    // the message empty. Help is taken even after a file name. The rate 11 and the job count 0 lie
    // one step outside their ranges, so a limit that is off by one shows up here.
    const QList<Case> cases = {
        { { QStringLiteral("--help") }, ConvertOptions::Action::Help, {} },
        { { QStringLiteral("a.txt"), QStringLiteral("-h") }, ConvertOptions::Action::Help, {} },
        { { QStringLiteral("-v") }, ConvertOptions::Action::Version, {} },
        { { QStringLiteral("--list-voices") }, ConvertOptions::Action::ListVoices, {} },
        { {}, ConvertOptions::Action::Error, QStringLiteral("没有给出要转换的文件。") },
        { { QStringLiteral("--bogus"), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("未知的选项“--bogus”。") },
        { { QStringLiteral("a.txt"), QStringLiteral("--format") }, ConvertOptions::Action::Error,
            QStringLiteral("选项“--format”缺少取值。") },
        { { QStringLiteral("--format=aac"), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("未知的格式“aac”：可用 mp3、ogg、opus、flac 或 wav。") },
        { { QStringLiteral("--rate=11"), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("语速“11”无效：应为 -10 到 10 的整数。") },
        { { QStringLiteral("--volume=loud"), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("音量“loud”无效：应为 0 到 100 的整数。") },
        { { QStringLiteral("--audio-format=SAFT99kHz"), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("未知的声音格式“SAFT99kHz”：可用 SAFT8kHz8BitMono 到 SAFT48kHz16BitStereo。") },
        { { QStringLiteral("--subtitles=srt,vtt"), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("未知的字幕格式“vtt”：可用 srt、lrc 或 none。") },
        { { QStringLiteral("--jobs=0"), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("并行数“0”无效：应为 1 到 64 的整数。") },
        { { QStringLiteral("--output-dir="), QStringLiteral("a.txt") }, ConvertOptions::Action::Error,
            QStringLiteral("输出文件夹是空的。") },
        { { QStringLiteral("") }, ConvertOptions::Action::Error, QStringLiteral("文件名是空的。") },
    };
    for (const Case &c : cases) {
        const ConvertOptions options = ConvertOptions::parse(c.arguments);
        EXPECT_EQ(options.action, c.action) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(options.error, c.error) << c.arguments.join(u' ').toStdString();
    }
}

// Every kind of input into every format, one process per format: each file is read back by
// FFmpeg at the chosen rate and channels, lasts as long as the wave file of the same text, is
// not silent, and its subtitles hold the sentences in order.
TEST_F(Convert, EveryInputBecomesEachFormatWithItsSubtitles)
{
    // Written once and shared by all the formats, so the lengths compared below come from the very
    // same files.
    const QStringList inputs = writeInputs();
    struct Format
    {
        // Serves as the option's value, the output folder and the file extension at once.
        const char *name;
        const char *codec;
        int rate;
    };
    // Opus takes 24 kHz where 22 kHz is asked for.
    const Format formats[] = { { "wav", "pcm_s16le", 22050 }, { "mp3", "mp3", 22050 }, { "ogg", "vorbis", 22050 },
        { "opus", "opus", 48000 }, { "flac", "flac", 22050 } };
    // Filled by the wav round and read by the later ones, so wav has to stay first in the list. A
    // missing entry would read as 0 seconds, with a tolerance of 0, and the comparison would fail.
    QMap<QString, double> waveSeconds;
    for (const Format &format : formats) {
        const QString out = QLatin1String(format.name);
        // The first run comes before the folder exists: the program must refuse it and not create
        // it. The same command then succeeds once the folder is made.
        const Outcome run = convert(QStringList { QStringLiteral("--format"), out, QStringLiteral("--output-dir"), out }
            + inputs);
        ASSERT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("输出文件夹“%1”不存在。").arg(out))) << run.err.toStdString();
        ASSERT_TRUE(QDir(folder.path()).mkdir(out));
        const Outcome made = convert(QStringList { QStringLiteral("--format"), out, QStringLiteral("--output-dir"), out }
            + inputs);
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        EXPECT_TRUE(made.err.isEmpty()) << "nothing but the results when not on a terminal: " << made.err.toStdString();
        for (const QString &input : inputs) {
            const QString base = QFileInfo(input).completeBaseName();
            const QString sound = folder.filePath(out + u'/' + base + u'.' + out);
            SCOPED_TRACE(QString(base + u'.' + out).toStdString());
            // The program names an output by the folder as it was given, so a relative folder
            // gives a relative path such as wav/utf8.wav.
            EXPECT_TRUE(made.out.contains(QDir::cleanPath(QDir(out).filePath(QFileInfo(sound).fileName()))))
                << made.out.toStdString();
            EXPECT_EQ(probeCodec(sound), QLatin1String(format.codec));
            // The extra ".decoded" keeps the decoder from writing over the file under test when
            // the format is itself wav.
            const WaveFile decoded = decodeSoundFile(
                SoundDecoder::Ffmpeg, sound, folder.filePath(out + u'/' + base + QStringLiteral(".decoded.wav")));
            ASSERT_TRUE(decoded.riff);
            EXPECT_EQ(decoded.sampleRate, format.rate);
            EXPECT_EQ(decoded.channels, 1);
            EXPECT_GT(decoded.rms, 0.01);
            const double seconds = double(decoded.frames) / decoded.sampleRate;
            if (out == u"wav")
                waveSeconds[base] = seconds;
            else
                EXPECT_NEAR(seconds, waveSeconds.value(base), waveSeconds.value(base) * 0.02);
            const QString subtitles = folder.filePath(out + u'/' + base);
            const QList<SubtitleCue> srt = readSrt(subtitles + QStringLiteral(".srt"));
            const QList<SubtitleCue> lrc = readLrc(subtitles + QStringLiteral(".lrc"));
            // Both sizes are asserted before the loop, which indexes the lists by sentence and
            // would run past the end of a shorter one.
            ASSERT_EQ(srt.size(), Sentences.size());
            ASSERT_EQ(lrc.size(), Sentences.size());
            for (qsizetype i = 0; i < Sentences.size(); ++i) {
                EXPECT_EQ(srt[i].text, Sentences[i]);
                EXPECT_EQ(lrc[i].text, Sentences[i]);
                // The last cue may not outlast the sound; 10 ms are allowed for rounding. A sound
                // of 8.1239 seconds gives a limit of 8133 ms.
                EXPECT_LE(srt[i].end, qint64(seconds * 1000) + 10);
                if (i > 0) {
                    EXPECT_GT(srt[i].start, srt[i - 1].start);
                }
            }
        }
    }
}

// A file that fails is said on its own line, the others are converted, and the exit status
// says that one failed; nothing of the failed file is left.
TEST_F(Convert, AFailedFileIsSaidAndTheOthersGoOn)
{
    const QString good = write(QStringLiteral("good.txt"), Sentences.first().toUtf8());
    const QString taken = write(QStringLiteral("taken.txt"), Sentences.first().toUtf8());
    // With no format or folder given, taken.txt would become exactly this file. Its content is no
    // sound, so any change to it is easy to see.
    write(QStringLiteral("taken.mp3"), "a file of the person's own");
    // Four different reasons to fail: no text, content that cannot be parsed, a file that does not
    // exist, and an output that is already there. The order matters, because the expected messages
    // below are picked by index.
    const QStringList failing = { write(QStringLiteral("empty.txt"), {}),
        write(QStringLiteral("damaged.pdf"), "%PDF-1.4 and then nothing of a PDF"), folder.filePath(QStringLiteral("missing.docx")),
        taken };
    // The good file comes last, so it is converted only if none of the failures before it stops
    // the run.
    const Outcome run = convert(failing + QStringList { good });
    EXPECT_EQ(run.exitCode, 1);
    // Standard output carries nothing but the paths of finished files; the failures go to standard
    // error.
    EXPECT_EQ(run.out.trimmed(), QDir::cleanPath(folder.filePath(QStringLiteral("good.mp3"))));
    const QStringList reasons = run.err.split(u'\n', Qt::SkipEmptyParts);
    // One process works through the files in the order given, so here the messages can be compared
    // in sequence.
    EXPECT_EQ(reasons,
        (QStringList { QStringLiteral("speakdesk-convert: %1: 文件里没有可以朗读的文字。").arg(failing[0]),
            QStringLiteral("speakdesk-convert: %1: 无法打开文档：The file is damaged or is not a PDF document.").arg(failing[1]),
            QStringLiteral("speakdesk-convert: %1: 无法打开文档：No such file or directory").arg(failing[2]),
            QStringLiteral("speakdesk-convert: %1: “%2”已存在；要覆盖它请加上 --overwrite。")
                .arg(taken, folder.filePath(QStringLiteral("taken.mp3"))) }));
    QFile kept(folder.filePath(QStringLiteral("taken.mp3")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "a file of the person's own");
    // The full listing also proves what is absent: no sound or subtitles for the failed files, no
    // subtitles beside taken.mp3, and no temporary.
    EXPECT_EQ(filesIn(),
        (QStringList { QStringLiteral("damaged.pdf"), QStringLiteral("empty.txt"), QStringLiteral("good.lrc"),
            QStringLiteral("good.mp3"), QStringLiteral("good.srt"), QStringLiteral("good.txt"), QStringLiteral("taken.mp3"),
            QStringLiteral("taken.txt") }));

    // Worker processes say and do the same, each file once, in whatever order they finish.
    for (const char *made : { "good.mp3", "good.srt", "good.lrc" })
        ASSERT_TRUE(QFile::remove(folder.filePath(QLatin1String(made))));
    // The good outputs had to be removed first, since without --overwrite an existing good.mp3
    // would be refused just as taken.mp3 is.
    const Outcome workers = convert(QStringList { QStringLiteral("--jobs=2") } + failing + QStringList { good });
    EXPECT_EQ(workers.exitCode, 1);
    EXPECT_EQ(workers.out.trimmed(), run.out.trimmed());
    QStringList workerReasons = workers.err.split(u'\n', Qt::SkipEmptyParts);
    // Two workers may report in either order, so both lists are sorted and only their content is
    // compared.
    workerReasons.sort();
    QStringList sortedReasons = reasons;
    sortedReasons.sort();
    EXPECT_EQ(workerReasons, sortedReasons);
    // The file is still open and stands at its end after the first reading, so it is rewound
    // before being read again.
    EXPECT_EQ(kept.seek(0) ? kept.readAll() : QByteArray(), "a file of the person's own");

    // Asked again with --overwrite, the person's file is replaced; a mistake on the command line
    // converts nothing.
    EXPECT_EQ(convert({ QStringLiteral("--overwrite"), QStringLiteral("--subtitles=none"), taken }).exitCode, 0);
    EXPECT_EQ(probeCodec(folder.filePath(QStringLiteral("taken.mp3"))), QStringLiteral("mp3"));
    const Outcome mistaken = convert({ QStringLiteral("--format=aac"), good });
    // Status 2 means a mistake in the command itself, as opposed to 1 for files that failed.
    EXPECT_EQ(mistaken.exitCode, 2);
    EXPECT_TRUE(mistaken.err.contains(QStringLiteral("请用 speakdesk-convert --help 查看用法。")));
    // The first round has one file and no workers, the second has two files and two workers. In
    // both the unknown voice must be named as the mistake, and not be hidden behind a message that
    // a worker ended unexpectedly.
    for (const QStringList &jobs : { QStringList {}, QStringList { QStringLiteral("--jobs=2"), taken } }) {
        const Outcome unknownVoice = convert(jobs + QStringList { QStringLiteral("--voice=Vulcan"), good });
        EXPECT_EQ(unknownVoice.exitCode, 2);
        EXPECT_TRUE(unknownVoice.err.contains(QStringLiteral("没有名为“Vulcan”的声音"))) << unknownVoice.err.toStdString();
        EXPECT_FALSE(unknownVoice.err.contains(QStringLiteral("意外结束"))) << unknownVoice.err.toStdString();
    }
}

// Ctrl+C while a long text is written, to one process and to one with workers: the program ends
// with 128 + SIGINT and leaves neither the sound file nor its temporary nor subtitles.
TEST_F(Convert, AnInterruptLeavesNoOutputAndNoTemporary)
{
    // The three sentences 400 times over, 1200 in all, so that the program is still speaking when
    // the signal comes.
    const QByteArray longText = (Sentences.join(u' ') + u'\n').toUtf8().repeated(400);
    const QStringList books = { write(QStringLiteral("one.txt"), longText), write(QStringLiteral("two.txt"), longText) };
    // Both rounds use the same folder and the same books. The second can start cleanly only
    // because the first must have left nothing but its inputs.
    for (const QString &jobs : { QStringLiteral("1"), QStringLiteral("2") }) {
        SCOPED_TRACE(jobs.toStdString() + " jobs");
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(CONVERT_PROGRAM), QStringList { QStringLiteral("--jobs"), jobs } + books);
        ASSERT_TRUE(process.waitForStarted());
        // The temporary file has sound in it: the speech is being written.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Polled until a partial file has grown past 4096 bytes; hidden names are
                // included. Interrupting earlier could hit the program before there is anything to
                // clean up.
                for (const QFileInfo &file : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden))
                    if (file.fileName().contains(QStringLiteral(".part-")) && file.size() > 4096)
                        return true;
                return false;
            },
            60000));
        ::kill(pid_t(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished(60000));
        // That is 130, SIGINT being 2. The program has to catch the signal and exit by itself to
        // give this status.
        EXPECT_EQ(process.exitCode(), 128 + SIGINT);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("已中止")));
        // Workers end too: every file the test did not write is gone once they have.
        EXPECT_TRUE(QTest::qWaitFor([&] { return filesIn() == QStringList { QStringLiteral("one.txt"), QStringLiteral("two.txt") }; }, 30000))
            << filesIn().join(u' ').toStdString();
    }
}

// On a terminal a progress line is drawn in place while a file is written; workers give the sound
// one process gives.
TEST_F(Convert, ATerminalShowsProgressAndWorkersGiveTheSameSound)
{
    // Three texts of different length, so that the two workers do not finish in step and one of
    // them has to take a second file.
    const QStringList texts = { write(QStringLiteral("a.txt"), Sentences.join(u' ').toUtf8()),
        write(QStringLiteral("b.txt"), Sentences.first().toUtf8()), write(QStringLiteral("c.txt"), Sentences.last().toUtf8()) };
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("serial")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("workers")));
    // script(1) gives the program a terminal of its own and records what it drew there.
    const QString typescript = folder.filePath(QStringLiteral("typescript"));
    // The folder is given as a full path, because this run does not go through convert() and so
    // starts in the test's own working directory.
    QStringList command { QStringLiteral(CONVERT_PROGRAM), QStringLiteral("--format=wav"), QStringLiteral("--output-dir=") + folder.filePath(QStringLiteral("serial")) };
    command += texts;
    // With -e, script hands on the exit status of the command, so 0 here is the converter's own
    // result. The command is joined with plain spaces and read by a shell, so its paths must not
    // contain spaces or shell characters.
    ASSERT_EQ(QProcess::execute(QStringLiteral("script"),
                  { QStringLiteral("-qec"), command.join(u' '), typescript }),
        0);
    QFile drawn(typescript);
    ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
    const QString screen = QString::fromUtf8(drawn.readAll());
    // The carriage return goes back to the start of the line and the escape sequence clears it to
    // the end, so the result replaces the progress text instead of following it.
    EXPECT_TRUE(screen.contains(QStringLiteral("\r\x1b[K[1/3] a.txt：已写入"))) << screen.toStdString();
    EXPECT_TRUE(screen.contains(QStringLiteral("[3/3] c.txt：已写入"))) << screen.toStdString();

    const Outcome workers = convert(QStringList { QStringLiteral("--format=wav"), QStringLiteral("--output-dir=workers"), QStringLiteral("--jobs=2") } + texts);
    ASSERT_EQ(workers.exitCode, 0) << workers.err.toStdString();
    // One line for each finished file; only the number is checked, as workers may finish in any
    // order.
    EXPECT_EQ(workers.out.split(u'\n', Qt::SkipEmptyParts).size(), texts.size()) << workers.out.toStdString();
    for (const QString &name : { QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav") }) {
        const WaveFile serial = WaveFile::read(folder.filePath(QStringLiteral("serial/") + name));
        const WaveFile parallel = WaveFile::read(folder.filePath(QStringLiteral("workers/") + name));
        ASSERT_TRUE(serial.riff && parallel.riff) << name.toStdString();
        // The engine carries a little of one text into the next (a few tens of milliseconds of
        // pause), so the sound is compared, not the samples.
        const double serialSound = soundSecondsOfS16(serial.data, serial.sampleRate);
        // Without this floor two silent files would agree with each other and pass.
        EXPECT_GT(serialSound, 1.0) << name.toStdString();
        // The fixed 0.02 seconds keep the tolerance from becoming too small for short texts: 2
        // seconds of sound allow a difference of 0.06.
        EXPECT_NEAR(soundSecondsOfS16(parallel.data, parallel.sampleRate), serialSound, serialSound * 0.02 + 0.02)
            << name.toStdString();
    }
}
