// The product as a person uses it: the built Read and Update in a program folder of the test's
// own, on the X display with the window manager, a PulseAudio server of the test's own and a
// loopback update server. Clicks and keys come from xdotool; what the programs show is read
// from the screen's pixels and what they play from the sink's monitor.

#include "AudioServer.h"
#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "WaveFile.h"
#include "XDesktop.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>

using xdesktop::xdotool;
using xdesktop::xdotoolOutput;

namespace {

constexpr int Patience = 60000;

// The text box's client height at the form's size: the frame adds its title bar above it.
constexpr int FormHeight = 548;

// Runs of Chinese and English by turns, Chinese first.
const QStringList runs = { QStringLiteral("今天我们用 "), QStringLiteral("Python "),
    QStringLiteral("写了一个小程序，"), QStringLiteral("version 2.1 "), QStringLiteral("已经发布了。") };

const QString Typed = QStringLiteral(" Typed while it is read.");

const QString Text = QStringLiteral(
    "Every word of this text is read aloud, one after another, and the reader selects each word "
    "while it is spoken. The sentences go on for a while, so that a person has the time to pause "
    "the speech, to listen to the silence, and to resume it again before the end. Then the speech "
    "is stopped, and the same text is written to a wave file through the save dialog.");

bool waitUntil(const std::function<bool()> &condition, int ms = Patience)
{
    return QTest::qWaitFor(condition, ms);
}

// The visible windows that meet every condition of a search, last mapped last.
QStringList windows(const QStringList &search)
{
    const std::optional<QString> found = xdotoolOutput(
        QStringList { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible") }
        + search);
    return found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList {};
}

QString waitForWindow(const QStringList &search)
{
    QString id;
    waitUntil([&] {
        const QStringList found = windows(search);
        id = found.isEmpty() ? QString() : found.last();
        return !id.isEmpty();
    });
    return id;
}

QRect windowGeometry(const QString &id)
{
    const QString shell
        = xdotoolOutput({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id })
              .value_or(QString());
    QRect geometry;
    for (const QString &line : shell.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X=")))
            geometry.moveLeft(value.toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            geometry.moveTop(value.toInt());
        else if (line.startsWith(QLatin1String("WIDTH=")))
            geometry.setWidth(value.toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            geometry.setHeight(value.toInt());
    }
    return geometry;
}

QSize windowSize(const QString &id)
{
    return windowGeometry(id).size();
}

// A point of the window, as xdotool takes it.
QStringList at(const QString &window, QPoint point)
{
    return { QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(point.x()),
        QString::number(point.y()) };
}

bool click(const QString &window, QPoint point)
{
    return xdotool(at(window, point) + QStringList { QStringLiteral("click"), QStringLiteral("1") });
}

// The pointer rests on the title bar's caption, where nothing lights up under it.
bool pointerAway(const QString &window)
{
    return xdotool(at(window, { 200, 8 }));
}

bool keys(const QStringList &names)
{
    return xdotool(QStringList { QStringLiteral("key"), QStringLiteral("--clearmodifiers") } + names);
}

bool type(const QString &text)
{
    return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text });
}

// Activates a window as a task bar would (the window manager may have done so already), and
// returns once it is the active one.
bool activate(const QString &window)
{
    const auto active = [&] {
        return xdotoolOutput({ QStringLiteral("getactivewindow") }).value_or(QString()).trimmed() == window;
    };
    if (!active())
        xdotool({ QStringLiteral("windowactivate"), window });
    return waitUntil(active);
}

// What the screen shows of a part of the window.
QImage grab(const QString &window, const QRect &part)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.toULongLong(), part.x(), part.y(), part.width(), part.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRgb pixel(const QString &window, QPoint point)
{
    return grab(window, QRect(point, QSize(1, 1))).pixel(0, 0);
}

// The part of the text box drawn in the selection's colour; empty without a selection.
QRect selectionIn(const QImage &image)
{
    const QRgb highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == highlight)
                found |= QRect(x, y, 1, 1);
    return found;
}

// Pixels of black text: none in a disabled button's grey caption or in the skinned borders.
int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 64;
    return dark;
}

// A text field shows the focus by a blue frame; without it the frame is grey.
bool showsFocus(const QImage &frame)
{
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qBlue(frame.pixel(x, y)) - qRed(frame.pixel(x, y)) > 60)
                return true;
    return false;
}

// A second of silence in 16-bit samples: the speech has pauses between its sentences, but none
// this long.
bool holdsSilentSecond(const QByteArray &samples)
{
    const auto *values = reinterpret_cast<const qint16 *>(samples.constData());
    qsizetype run = 0;
    for (qsizetype i = 0; i < samples.size() / 2; ++i) {
        run = std::abs(values[i]) < 64 ? run + 1 : 0;
        if (run >= MonitorRecording::SampleRate)
            return true;
    }
    return false;
}

// What the screen showed when a step failed: the visible windows' names, and a picture of the
// screen saved in the working folder, so that a failure tells a hidden box from a stalled window.
std::string screenReport()
{
    QStringList names;
    for (const QString &id : windows({ QStringLiteral("--name"), QStringLiteral(".") }))
        names.append(xdotoolOutput({ QStringLiteral("getwindowname"), id }).value_or(QString()).trimmed());
    const QString picture = QDir::current().absoluteFilePath(QStringLiteral("acceptance-failure.png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
    return QStringLiteral("; windows shown: %1; the screen: %2").arg(names.join(QStringLiteral(", ")), picture).toStdString();
}

// True once the process has ended (or is a zombie no one has collected yet).
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

bool copyProgram(const QString &name, const QDir &to)
{
    return QFile::copy(QStringLiteral(PROGRAM_FOLDER "/") + name, to.filePath(name));
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Ends the updater the reader started when a step failed before its window was closed.
struct UpdaterProcess
{
    qint64 pid = 0;
    ~UpdaterProcess()
    {
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }
};

} // namespace

TEST(ReadAloud, APersonSpeaksPausesTranslatesSavesRestylesAndChecksForUpdates)
{
    if (!xdesktop::underWindowManager())
        GTEST_SKIP() << "runs on the window manager's display of scripts/test";
    ASSERT_TRUE(PrivateAudioServer::isInstalled() && MonitorRecording::isInstalled());

    // The programs' own folder, with the updater's settings naming the loopback server.
    QTemporaryDir folder;
    const QDir program(folder.path());
    for (const char *name : { "Read", "Update", "speakdesk-synthesizer", "Wordvault.ocx", "wvd.dat", "Run.bat" })
        ASSERT_TRUE(copyProgram(QLatin1String(name), program)) << name;
    TestCertificates certificates;
    ASSERT_TRUE(certificates.made);
    LoopbackServer updates;
    ASSERT_TRUE(updates.started());
    updates.put(QStringLiteral("update/read.asp"), "no update");
    ASSERT_TRUE(QFile::copy(certificates.maker.certificate, program.filePath(QStringLiteral("maker.pem"))));
    ASSERT_TRUE(writeFile(program.filePath(QStringLiteral("Update.ini")),
        "[Update]\nServer=" + updates.url({}).toUtf8() + "\nCertificate=maker.pem\n"));

    PrivateAudioServer audio({ QStringLiteral("Speakers of the test") });
    ASSERT_TRUE(audio.waitUntilListening());
    const UsingServer usingAudio(audio);
    MonitorRecording sound(QStringLiteral("sink0.monitor"));
    ASSERT_TRUE(sound.waitUntilRecording());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SPEAKDESK_COMPONENT_REGISTRY"), program.filePath("components.json"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), program.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("SPEAKDESK_UPDATE_SETTINGS"));
    // Starts the program folder's Read and returns its window.
    const auto startRead = [&](QProcess &process) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setWorkingDirectory(folder.path());
        process.start(program.filePath(QStringLiteral("Read")), {});
        EXPECT_TRUE(process.waitForStarted());
        return waitForWindow({ QStringLiteral("--pid"), QString::number(process.processId()),
            QStringLiteral("--name"), QStringLiteral("VocalioVar2.1") });
    };
    QProcess read;

    // 1. The reader's window, with the form below its title bar.
    const QString reader = startRead(read);
    ASSERT_FALSE(reader.isEmpty()) << "Read shows its window";
    const int top = windowSize(reader).height() - FormHeight;
    const QRect textBox(16, top + 56, 455, 337);
    const QPoint speak(552, top + 80), pause(552, top + 128), stop(552, top + 176), openText(552, top + 224),
        save(552, top + 320),
        translation(552, top + 368);
    const QRect pauseButton(504, top + 112, 97, 33), stopButton(504, top + 160, 97, 33);
    ASSERT_TRUE(waitUntil([&] { return darkPixels(grab(reader, QRect(504, top + 64, 97, 33))) > 20; }))
        << "开始朗读 painted";

    // 2. English text typed in place of the greeting, then Speak: the sink plays it.
    ASSERT_TRUE(click(reader, textBox.center()));
    ASSERT_TRUE(keys({ QStringLiteral("ctrl+a") }));
    ASSERT_TRUE(type(Text));
    ASSERT_TRUE(click(reader, speak));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(sound.waitForSound(0.5, Patience)) << "the speech is heard" << screenReport();

    // 3. The selection goes from word to word, in reading order.
    QList<QRect> words;
    ASSERT_TRUE(waitUntil([&] {
        const QRect word = selectionIn(grab(reader, textBox));
        if (!word.isEmpty() && word.height() < 30 && word.width() < 150
            && (words.isEmpty() || words.last() != word))
            words.append(word);
        return words.size() >= 4;
    })) << words.size()
        << " words seen";
    for (qsizetype i = 1; i < words.size(); ++i)
        EXPECT_TRUE(words[i].top() > words[i - 1].top()
            || (words[i].top() == words[i - 1].top() && words[i].left() > words[i - 1].left()))
            << "word " << i;
    // Typed at the end while the words are read: it lands there, and the reading goes on.
    ASSERT_TRUE(keys({ QStringLiteral("ctrl+End") }));
    ASSERT_TRUE(type(Typed));

    // 4. Pause: the button offers to resume, and a second of silence follows.
    ASSERT_TRUE(pointerAway(reader));
    const QImage speakingPause = grab(reader, pauseButton);
    const double pausedAt = sound.length();
    ASSERT_TRUE(click(reader, pause));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(waitUntil([&] {
        return grab(reader, pauseButton) != speakingPause && holdsSilentSecond(sound.samplesFrom(pausedAt));
    })) << "继续朗读, and a second of silence";
    const QRect pausedWord = selectionIn(grab(reader, textBox));
    EXPECT_FALSE(pausedWord.isEmpty());

    // 5. Resume: the sound and the selection go on.
    const double resumedAt = sound.length();
    ASSERT_TRUE(click(reader, pause));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(sound.waitForSound(0.3, Patience, resumedAt)) << "the speech goes on after Resume";
    ASSERT_TRUE(waitUntil([&] {
        const QRect word = selectionIn(grab(reader, textBox));
        return !word.isEmpty() && word != pausedWord;
    })) << "the selection moves on";
    EXPECT_TRUE(waitUntil([&] { return grab(reader, pauseButton) == speakingPause; })) << "暂停朗读 again";

    // 6. Stop: silence, and Pause and Stop are disabled again.
    const double stoppedAt = sound.length();
    ASSERT_TRUE(click(reader, stop));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(waitUntil([&] { return holdsSilentSecond(sound.samplesFrom(stoppedAt)); }));
    EXPECT_TRUE(waitUntil([&] {
        return darkPixels(grab(reader, pauseButton)) == 0 && darkPixels(grab(reader, stopButton)) == 0;
    })) << "Pause and Stop greyed";
    // The text is what was typed, whole, with nothing the speech touched: copied as a person
    // copies it.
    ASSERT_TRUE(click(reader, textBox.center()));
    ASSERT_TRUE(keys({ QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c") }));
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == Text + Typed; }))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(keys({ QStringLiteral("ctrl+End") })) << "nothing selected";

    // 7. A sentence of Chinese with English words, read by the automatic reading the reader
    // starts with: every run in its own language, so the sound lasts as long as the runs read one
    // by one by their voices (read as pinyin with tone digits, or the Chinese spelled out by an
    // English voice, it lasts half as long again or more).
    // The text comes from a file, opened through the dialog as a person does: the file's name
    // typed and Enter pressed; until the dialog is gone it may cover the text.
    const auto openFile = [&](const QString &window, qint64 pid, const QString &file) {
        if (!click(window, openText) || !pointerAway(window))
            return false;
        const QString dialog = waitForWindow({ QStringLiteral("--pid"), QString::number(pid),
            QStringLiteral("--name"), QStringLiteral("Open a Text File") });
        return !dialog.isEmpty() && activate(dialog) && type(file) && keys({ QStringLiteral("Return") })
            && waitUntil([&] { return windows({ QStringLiteral("--name"), QStringLiteral("Open a Text File") }).isEmpty(); });
    };
    const QString mixedText = program.filePath(QStringLiteral("mixed.txt"));
    ASSERT_TRUE(writeFile(mixedText, runs.join(QString()).toUtf8()));
    ASSERT_TRUE(pointerAway(reader));
    const int englishInk = darkPixels(grab(reader, textBox));
    ASSERT_TRUE(openFile(reader, read.processId(), mixedText)) << "the open dialog";
    // One line in place of five: the file's text is shown.
    ASSERT_TRUE(waitUntil([&] {
        const int ink = darkPixels(grab(reader, textBox));
        return ink > 0 && ink < englishInk / 2;
    })) << "the text is shown";
    const double mixedFrom = sound.length();
    ASSERT_TRUE(click(reader, speak));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(waitUntil([&] { return darkPixels(grab(reader, stopButton)) > 0; }))
        << "speaking; sound since Speak: " << sound.length() - mixedFrom << " s" << screenReport();
    ASSERT_TRUE(waitUntil([&] { return darkPixels(grab(reader, stopButton)) == 0; }))
        << "spoken to the end" << screenReport();
    ASSERT_TRUE(sound.waitForLength(sound.length() + 0.5));
    const double mixedSeconds = soundSecondsOfS16(sound.samplesFrom(mixedFrom), MonitorRecording::SampleRate);
    double runsSeconds = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString wave = program.filePath(QStringLiteral("run%1.wav").arg(i));
        ASSERT_EQ(QProcess::execute(QStringLiteral("espeak-ng"),
                      { QStringLiteral("-v"), i % 2 ? QStringLiteral("en-us") : QStringLiteral("cmn-latn-pinyin"),
                          QStringLiteral("-w"), wave, runs.at(i) }),
            0);
        const WaveFile run = WaveFile::read(wave);
        runsSeconds += soundSecondsOfS16(run.data, run.sampleRate);
    }
    EXPECT_NEAR(mixedSeconds, runsSeconds, runsSeconds * 0.10);

    // 8. The translation panel slides out; a word it lacks shows 无, a word it has its meaning.
    // The panel widens the window step by step, then moves it left: clicks are placed by the
    // window's position, so they wait for the move too.
    const int closedLeft = windowGeometry(reader).left();
    ASSERT_TRUE(click(reader, translation));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(waitUntil([&] {
        const QRect opened = windowGeometry(reader);
        return opened.width() == 1033 && opened.left() < closedLeft;
    })) << windowSize(reader).width();
    const QPoint wordBox(876, top + 68);
    const QRect meaning(634, top + 122, 360, 269);
    const QRect wordFrame(770, top + 56, 200, 2);
    ASSERT_TRUE(pointerAway(reader));
    // The word box shows the focus while the word is typed; once a click into the meaning box
    // has taken it away, every key before has been handled and the meaning painted.
    const auto lookUp = [&](const QString &word) {
        EXPECT_TRUE(click(reader, wordBox));
        EXPECT_TRUE(waitUntil([&] { return showsFocus(grab(reader, wordFrame)); }));
        EXPECT_TRUE(keys({ QStringLiteral("ctrl+a"), QStringLiteral("BackSpace") }));
        EXPECT_TRUE(type(word));
        EXPECT_TRUE(click(reader, meaning.center() + QPoint(0, 100)));
        EXPECT_TRUE(waitUntil([&] { return !showsFocus(grab(reader, wordFrame)); }));
        return darkPixels(grab(reader, meaning));
    };
    const int missing = lookUp(QStringLiteral("zzqxv"));
    const int found = lookUp(QStringLiteral("hello"));
    EXPECT_GT(missing, 0) << "无";
    EXPECT_GT(found, 2 * missing) << "the meaning of hello";

    // 9. Save to a wave file through the dialog: a person types its path and presses Enter.
    const QString wave = program.filePath(QStringLiteral("speech.wav"));
    ASSERT_TRUE(click(reader, save));
    ASSERT_TRUE(pointerAway(reader)) << "no tooltip of the button";
    const QString dialog = waitForWindow({ QStringLiteral("--pid"), QString::number(read.processId()),
        QStringLiteral("--name"), QStringLiteral("保存文件") });
    ASSERT_FALSE(dialog.isEmpty()) << "the save dialog";
    ASSERT_TRUE(activate(dialog));
    ASSERT_TRUE(type(wave));
    ASSERT_TRUE(keys({ QStringLiteral("Return") }));
    const QString saved = waitForWindow({ QStringLiteral("--pid"), QString::number(read.processId()),
        QStringLiteral("--name"), QStringLiteral("^提示$") });
    ASSERT_FALSE(saved.isEmpty()) << "文件保存成功!";
    const WaveFile written = WaveFile::read(wave);
    EXPECT_TRUE(written.riff);
    EXPECT_EQ(written.formatTag, 1);
    EXPECT_EQ(written.channels, 1);
    EXPECT_EQ(written.sampleRate, 22050);
    EXPECT_EQ(written.bits, 16);
    EXPECT_GT(written.frames, 22050 * 4) << "the whole mixed text, spoken for seconds";
    EXPECT_GT(written.peak, 0.1);
    ASSERT_TRUE(activate(saved));
    ASSERT_TRUE(keys({ QStringLiteral("Return") }));
    ASSERT_TRUE(waitUntil([&] {
        return !windows({ QStringLiteral("--name"), QStringLiteral("^提示$") }).contains(saved);
    }));

    // 10. 风格3, then 棕色: the title bar takes the style's bands in the theme's colours. Each list
    // opens from its drop button (from the window's bottom edge) and takes Down and Return.
    const auto choose = [&](QPoint fromBottom, int downs) {
        const QStringList mine { QStringLiteral("--pid"), QString::number(read.processId()) };
        const qsizetype before = windows(mine).size();
        const int height = windowSize(reader).height();
        EXPECT_TRUE(click(reader, { fromBottom.x(), height - fromBottom.y() }));
        EXPECT_TRUE(waitUntil([&] { return windows(mine).size() > before; })) << "the list opens";
        QStringList names(downs, QStringLiteral("Down"));
        EXPECT_TRUE(keys(names << QStringLiteral("Return")));
    };
    // Rows 0, 3, 8 and 25 of the bar, right of the caption.
    const auto bands = [&](const QString &window) {
        QList<QRgb> rows;
        for (const int row : { 0, 3, 8, 25 })
            rows.append(pixel(window, { 420, row }) & 0xFFFFFF);
        return rows;
    };
    choose({ 438, 93 }, 2);
    const QList<QRgb> style3Blue { 0xB5D0EA, 0x78A6CD, 0x13619C, 0x13619C };
    EXPECT_TRUE(waitUntil([&] { return bands(reader) == style3Blue; })) << "风格3 in 蓝色";
    choose({ 590, 92 }, 4);
    const QList<QRgb> style3Brown { 0xE3D18A, 0xBAA562, 0x755B1E, 0x755B1E };
    EXPECT_TRUE(waitUntil([&] { return bands(reader) == style3Brown; })) << "风格3 in 棕色";

    // 11. 检查更新 starts Update, whose check asks the loopback server.
    UpdaterProcess updater;
    const QSize readerSize = windowSize(reader);
    ASSERT_TRUE(click(reader, { 392, readerSize.height() - 18 }));
    const QString update = waitForWindow({ QStringLiteral("--name"), QStringLiteral("在线更新") });
    ASSERT_FALSE(update.isEmpty()) << "Update appears";
    updater.pid = xdotoolOutput({ QStringLiteral("getwindowpid"), update }).value_or(QString()).toLongLong();
    ASSERT_GT(updater.pid, 0);
    const int updateTop = windowSize(update).height() - 210;
    ASSERT_TRUE(click(update, { 92, updateTop + 152 }));
    const QString answer = waitForWindow({ QStringLiteral("--pid"), QString::number(updater.pid),
        QStringLiteral("--name"), QStringLiteral("^提示$") });
    ASSERT_FALSE(answer.isEmpty()) << "对不起，暂时还没有更新！";
    EXPECT_EQ(updates.requests(QStringLiteral("update/read.asp")), 1);
    ASSERT_TRUE(activate(answer));
    ASSERT_TRUE(keys({ QStringLiteral("Return") }));
    ASSERT_TRUE(waitUntil([&] {
        return windows({ QStringLiteral("--name"), QStringLiteral("^提示$") }).isEmpty();
    }));
    ASSERT_TRUE(click(update, { 268, updateTop + 152 })) << "退出";
    ASSERT_TRUE(waitUntil([&] { return ended(updater.pid); })) << "Update ends";
    updater.pid = 0;

    // 12. A longer text from a file, read for a while and stopped: the reader remembers where.
    const QString book = program.filePath(QStringLiteral("book.txt"));
    ASSERT_TRUE(writeFile(book, QString(Text + u' ').repeated(3).toUtf8()));
    const int mixedInk = darkPixels(grab(reader, textBox));
    EXPECT_TRUE(openFile(reader, read.processId(), book));
    ASSERT_TRUE(waitUntil([&] { return darkPixels(grab(reader, textBox)) > 2 * mixedInk; })) << "the book is shown";
    const double bookFrom = sound.length();
    ASSERT_TRUE(click(reader, speak));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(sound.waitForSound(1.0, Patience, bookFrom)) << "the book is read" << screenReport();
    const double bookStoppedAt = sound.length();
    ASSERT_TRUE(click(reader, stop));
    ASSERT_TRUE(pointerAway(reader));
    ASSERT_TRUE(waitUntil([&] { return holdsSilentSecond(sound.samplesFrom(bookStoppedAt)); }));

    // A file dragged from another program and dropped on the text opens there.
    QProcess source;
    source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    source.start(QStringLiteral(DRAG_SOURCE), { program.filePath(QStringLiteral("mixed.txt")) });
    ASSERT_TRUE(source.waitForStarted());
    const QString sourceWindow = waitForWindow({ QStringLiteral("--pid"), QString::number(source.processId()),
        QStringLiteral("--name"), QStringLiteral("drag source") });
    ASSERT_FALSE(sourceWindow.isEmpty());
    const int bookInk = darkPixels(grab(reader, textBox));
    // The drag moves in steps, as a hand does, so that the reader hears of it on the way. On a
    // loaded machine the pointer can outrun the drag's messages and the drop miss the window; a
    // person then drags again, and so does the test, twice at most.
    QByteArray dropped;
    for (int attempt = 0; attempt < 3 && dropped != "dropped 1"; ++attempt) {
        ASSERT_TRUE(xdotool(at(sourceWindow, { 80, 60 }) + QStringList { QStringLiteral("mousedown"), QStringLiteral("1") }));
        for (int step = 1; step <= 6; ++step) {
            const QPoint on = textBox.topLeft() + (textBox.center() - textBox.topLeft()) * step / 6;
            ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                reader, QString::number(on.x()), QString::number(on.y()) }));
        }
        ASSERT_TRUE(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
        EXPECT_TRUE(waitUntil([&] {
            source.waitForReadyRead(100);
            return source.canReadLine();
        })) << "the drag ended";
        dropped = source.readLine().trimmed();
    }
    EXPECT_EQ(dropped, QByteArray("dropped 1")) << "the reader took the file";
    EXPECT_TRUE(waitUntil([&] {
        const int ink = darkPixels(grab(reader, textBox));
        return ink > 0 && ink < bookInk / 2;
    })) << "the dropped file's text is shown";
    source.kill();
    source.waitForFinished();
    ASSERT_TRUE(pointerAway(reader));

    // 13. The reader closes like any window and ends cleanly.
    ASSERT_TRUE(xdesktop::wmctrl({ QStringLiteral("-i"), QStringLiteral("-c"), reader }));
    ASSERT_TRUE(read.waitForFinished(Patience));
    EXPECT_EQ(read.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(read.exitCode(), 0);

    // 14. Started again, the reader has the style and colours it was left with, and offers to
    // read the book on from where it stopped.
    QProcess again;
    const QString restarted = startRead(again);
    ASSERT_FALSE(restarted.isEmpty()) << "Read shows its window again" << screenReport();
    EXPECT_TRUE(waitUntil([&] { return bands(restarted) == style3Brown; })) << "风格3 in 棕色 again";
    EXPECT_TRUE(openFile(restarted, again.processId(), book));
    const QString goOn = waitForWindow({ QStringLiteral("--pid"), QString::number(again.processId()),
        QStringLiteral("--name"), QStringLiteral("^提示$") });
    ASSERT_FALSE(goOn.isEmpty()) << "从上次位置继续朗读？";
    const double goOnFrom = sound.length();
    ASSERT_TRUE(activate(goOn));
    ASSERT_TRUE(keys({ QStringLiteral("Return") }));
    EXPECT_TRUE(sound.waitForSound(0.5, Patience, goOnFrom)) << "the book is read on";
    ASSERT_TRUE(xdesktop::wmctrl({ QStringLiteral("-i"), QStringLiteral("-c"), restarted }));
    ASSERT_TRUE(again.waitForFinished(Patience));
    EXPECT_EQ(again.exitCode(), 0);
}
