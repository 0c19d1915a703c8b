/*
 * Tests the reader's main window as a person would use it: its state at start, settings kept
 * across restarts, layout and painting, speak flags, word marking, the event log and real speech.
 * The tests reach controls by object name, act on them by clicks or setters, and read the outcome
 * from the window, its voice and the log lines. A restart destroys the window before making and
 * loading the next; its voice goes with it, so signal connections have to be made again. Speech
 * reports through events, so tests with real speech wait for its start, its end or the idle state
 * before they judge the result.
 */
#include "Fifo.h"
#include "Main.h"
#include "RunProgram.h"
#include "ReaderSupport.h"
#include "ReaderWindow.h"
#include "SpVoice.h"
#include "VoiceNames.h"

#include <MessageBox.h>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QUrl>
#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <XPCombo.h>
#include <gtest/gtest.h>
#include <random>

using namespace reader;
using platform::SpVoice;

namespace {

// One button serves both actions and its caption names the one the next click will do, so the
// tests read the paused state from it as well.
const QString PauseCaption = QStringLiteral("暂停朗读");
const QString ResumeCaption = QStringLiteral("继续朗读");

TEST_F(ReaderWindow, LoadFillsListsFromTheEngineAndStartsIdle)
{
    const platform::SpObjectTokens voices = voice()->GetVoices();
    auto *voiceList = get<QComboBox>("VoiceCB");
    // ASSERT, because the loop below uses the same index in both lists.
    ASSERT_EQ(voiceList->count(), voices.Count());
    for (int i = 0; i < voiceList->count(); ++i) {
        EXPECT_EQ(voiceList->itemText(i), voiceDisplayName(voices.Item(i)));
        // The entry carries the voice's Id beside its shown name, and the Id is what tells two
        // entries of the same voice from different voices.
        EXPECT_EQ(voiceList->itemData(i), voices.Item(i).Id());
    }
    // The automatic Chinese and English reading comes first and is the voice at start; the
    // engine's voices follow, named in Chinese where we know their language.
    EXPECT_EQ(voiceList->currentIndex(), 0);
    EXPECT_EQ(voiceList->itemText(0), QStringLiteral("自动（中文 / 英文）"));
    EXPECT_EQ(voice()->Voice(), voices.Item(0));
    // findText() gives -1 for a missing entry, and row 0 is the automatic voice, so at least 1
    // means both present and after it.
    EXPECT_GE(voiceList->findText(QStringLiteral("自动（中文 / 英语（英国））")), 1);
    EXPECT_GE(voiceList->findText(QStringLiteral("英语（美国） English (America)")), 1);
    EXPECT_GE(voiceList->findText(QStringLiteral("普通话（拼音） Chinese (Mandarin, latin as Pinyin)")), 1);

    auto *formats = get<QComboBox>("FormatCB");
    // Row i stands for format type 4 + i: row 0 is type 4, row 18 is type 22, the one chosen at
    // start, and row 35 is type 39.
    ASSERT_EQ(formats->count(), 36);
    for (int i = 0; i < formats->count(); ++i)
        EXPECT_EQ(formats->itemData(i).toInt(), 4 + i);
    EXPECT_EQ(formats->currentText(), QStringLiteral("SAFT22kHz16BitMono"));
    EXPECT_EQ(voice()->AudioOutputStream()->Format().Type(), 22);

    EXPECT_EQ(get<QSlider>("RateSldr")->value(), voice()->Rate());
    EXPECT_EQ(get<QSlider>("VolumeSldr")->value(), voice()->Volume());

    const platform::SpObjectTokens outputs = voice()->GetAudioOutputs();
    ASSERT_GT(outputs.Count(), 0) << "the audio server should offer its null sink";
    auto *outputList = get<controls::XPCombo>("AudioOutputCB");
    ASSERT_EQ(outputList->ListCount(), outputs.Count());
    for (int i = 0; i < outputList->ListCount(); ++i)
        EXPECT_EQ(outputList->GetItem(i), outputs.Item(i).GetDescription(0));
    EXPECT_EQ(outputList->ListIndex(), 0);
    EXPECT_FALSE(outputList->Enabled()) << "the stored data lack Enabled";
    EXPECT_TRUE(control<QLineEdit>(*outputList, "TextField")->isEnabled()) << "and the list works";
    EXPECT_EQ(voice()->AudioOutput(), outputs.Item(0));

    // The XML box brings 8, and the two other boxes checked at start bring 3 together, which makes
    // 11.
    EXPECT_EQ(window->SpeakFlags(), 11u);
    const std::pair<const char *, bool> boxes[] = {
        { "chkSpFlagAync", true },
        { "chkSpFlagPurgeBeforeSpeak", true },
        { "chkSpFlagIsXML", true },
        { "chkSpFlagIsFilename", false },
        { "chkSpFlagPersistXML", false },
        { "chkSpFlagNLPSpeakPunc", false },
        { "chkShowEvents", false },
    };
    for (const auto &[name, checked] : boxes)
        EXPECT_EQ(get<QCheckBox>(name)->isChecked(), checked) << name;

    EXPECT_TRUE(button("SpeakBtn")->isEnabled());
    EXPECT_FALSE(button("StopBtn")->isEnabled());
    EXPECT_FALSE(button("PauseBtn")->isEnabled());
    EXPECT_EQ(button("PauseBtn")->Caption(), PauseCaption);
    EXPECT_FALSE(window->Speaking());
    EXPECT_FALSE(window->Paused());
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Maintxt()->toPlainText(), QStringLiteral("请在此输入你要阅读的文本！\n"));
}

TEST_F(ReaderWindow, CreationRegistersTheDictionaryControlFromTheProgramFolder)
{
    QFile registry(IsolatedComponentRegistry::path());
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    // Searches the raw bytes for the control's full path, so the test does not depend on how the
    // registry file is laid out.
    EXPECT_TRUE(registry.readAll().contains(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Wordvault.ocx")).toUtf8()));
}

// What a person chose is there again at the next start; the speak options start as before.
TEST_F(ReaderWindow, SecondStartFindsTheSettingsAgain)
{
    // Settings left by an earlier test would otherwise decide how this one begins. The values
    // chosen next all differ from those of a first start, so finding them again cannot be chance.
    QFile::remove(IsolatedComponentRegistry::settingsPath());
    get<QComboBox>("VoiceCB")->setCurrentIndex(3);
    get<QComboBox>("FormatCB")->setCurrentIndex(35);
    get<QSlider>("RateSldr")->setValue(7);
    get<QSlider>("VolumeSldr")->setValue(40);
    get<controls::XPCombo>("CmbStyle")->setListIndex(2);
    get<controls::XPCombo>("ThemeColor")->setListIndex(4);
    // Changed only to show that it is not kept: after the restart the flags are back at 11, where
    // an unchecked XML box would give 19.
    get<QCheckBox>("chkSpFlagIsXML")->setChecked(false);
    // Taken now, since the list is destroyed together with the window.
    const QString voiceId = get<QComboBox>("VoiceCB")->currentData().toString();

    // A QPointer turns null when its object is deleted, which shows that the voice does not
    // outlive the window.
    const QPointer<SpVoice> firstVoice = voice();
    // Assigning the new window straight away would construct it while the first one was still
    // alive.
    window.reset();
    EXPECT_TRUE(firstVoice.isNull()) << "unloading the window releases its voice";
    window = std::make_unique<Main>();
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(get<QComboBox>("VoiceCB")->currentIndex(), 3);
    EXPECT_EQ(voice()->Voice().Id(), voiceId);
    EXPECT_EQ(get<QComboBox>("FormatCB")->currentIndex(), 35);
    // Row 35 is type 4 + 35 = 39, so the stored format has reached the voice's stream and not only
    // the list.
    EXPECT_EQ(voice()->AudioOutputStream()->Format().Type(), 39);
    EXPECT_EQ(get<QSlider>("RateSldr")->value(), 7);
    EXPECT_EQ(voice()->Rate(), 7);
    EXPECT_EQ(voice()->Volume(), 40);
    EXPECT_EQ(get<controls::XPCombo>("CmbStyle")->ListIndex(), 2);
    EXPECT_EQ(get<controls::XPCombo>("ThemeColor")->ListIndex(), 4);
    EXPECT_EQ(window->SpeakFlags(), 11u);
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'|').toStdString();
}

// The audio output chosen is chosen again at the next start, when the server still has it.
TEST_F(ReaderWindow, SecondStartFindsTheAudioOutputAgain)
{
    QFile::remove(IsolatedComponentRegistry::settingsPath());
    // The window goes first, and the next one is made after the sink is loaded, so its list is
    // filled with both outputs.
    window.reset();
    // A second output on this test program's own server.
    const QString module = runProgram(QStringLiteral("pactl"),
        { QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=headphones"),
            QStringLiteral("sink_properties=device.description=Headphones") });
    // pactl prints the number of the module it loaded, which the unloading needs. No output means
    // the sink was not made.
    ASSERT_FALSE(module.isEmpty());
    // Runs on every way out of the test, a failed ASSERT included, so the extra sink does not stay
    // on the server for later tests.
    const auto unload = qScopeGuard([&] { runProgram(QStringLiteral("pactl"), { QStringLiteral("unload-module"), module }); });
    window = std::make_unique<Main>();
    ASSERT_TRUE(window->Load());
    auto *outputs = get<controls::XPCombo>("AudioOutputCB");
    ASSERT_EQ(outputs->ListCount(), 2);
    outputs->setListIndex(1);
    // Kept as text to compare after the restart, when this list no longer exists.
    const QString chosen = outputs->GetItem(1);

    window.reset();
    window = std::make_unique<Main>();
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(get<controls::XPCombo>("AudioOutputCB")->ListIndex(), 1);
    EXPECT_EQ(voice()->AudioOutput().GetDescription(), chosen);
    // The guard unloads the sink when the test's scope ends, while the window would live on in the
    // fixture. Closing it here means no window is using the output at that moment.
    window.reset();
}

// A damaged or hostile settings file gives the defaults and one log line, and never stops or
// holds up the start.
TEST_F(ReaderWindow, UnusableSettingsGiveTheDefaults)
{
    const QString path = IsolatedComponentRegistry::settingsPath();
    struct Case
    {
        const char *name;
        // Says whether the bad file could be made, so a failed preparation is not mistaken for a
        // window that copes with it.
        std::function<bool()> make;
    };
    // Gives back a function and writes nothing yet, because the old file is cleared just before
    // each case runs. The bytes are captured by value, since the argument is gone by then.
    const auto write = [&](const QByteArray &bytes) {
        return [&path, bytes] {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
    };
    // Lives outside the loop so that the pipe still exists while the window starts; it is only
    // created when its case comes up.
    std::optional<Fifo> fifo;
    // The first case can be read but holds values that cannot be used. The binary one gives its
    // length of 16 explicitly, because its first byte is zero and would end a C string at once.
    // Opening a pipe without a writer can block and /dev/zero never ends, so a plain read to the
    // end would hang the start.
    const Case cases[] = {
        { "values out of range", write("[Read]\nRate=nan\nVolume=1e99\nFormat=3\nStyle=-1\nTheme=2.5\n"
                                       "TextFont=@@@\nTextColor=notacolour\n") },
        { "binary bytes", write(QByteArray("\x00\xff[Read]\x01Rate=\x02", 16).repeated(100)) },
        { "too large", write(QByteArray("[Read]\n") + QByteArray(300 * 1024, 'x')) },
        { "a FIFO",
            [&] {
                fifo.emplace(path);
                return fifo->exists();
            } },
        { "a link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), path); } },
        { "a folder", [&] { return QDir().mkpath(path); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old window closes before the path is cleared, so nothing it writes while closing can
        // replace the file made for this case.
        window.reset();
        QFile::remove(path);
        // QFile::remove() takes away files, pipes and links, but not a folder, which needs this
        // second call. For a link it removes the link and leaves the device alone.
        QDir(path).removeRecursively();
        ASSERT_TRUE(c.make());
        window = std::make_unique<Main>();
        ASSERT_TRUE(window->Load());
        EXPECT_EQ(get<QComboBox>("VoiceCB")->currentIndex(), 0);
        EXPECT_EQ(get<QSlider>("RateSldr")->value(), 0);
        EXPECT_EQ(voice()->Volume(), 100);
        EXPECT_EQ(get<QComboBox>("FormatCB")->currentText(), QStringLiteral("SAFT22kHz16BitMono"));
        EXPECT_EQ(get<controls::XPCombo>("CmbStyle")->ListIndex(), 0);
        const QStringList lines = logLines();
        // Each case has a fresh window with an empty log, so exactly one line means the trouble
        // was reported once and not for each bad value.
        ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Settings Error: "))) << lines.first().toStdString();
    }
    window.reset();
    QFile::remove(path);
    QDir(path).removeRecursively();
}

// Reading stopped in a file goes on from there when the file is opened again, if the person
// wants it.
TEST_F(ReaderWindow, AFileOpenedAgainOffersToGoOnWhereReadingStopped)
{
    QFile::remove(IsolatedComponentRegistry::settingsPath());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("book.txt"));
    // Each sentence is 24 characters and five words long, so the text has 6 * 24 + 8 = 152
    // characters. The repeats also mean that only a position, not a word, can tell where reading
    // stopped.
    const QString text = QStringLiteral("First part of the book. ").repeated(6) + QStringLiteral("The end.");
    {
        QFile out(file);
        // Compares bytes written with bytes expected, and the enclosing block closes the file
        // before the window opens it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) == text.toUtf8().size());
    }
    useFastEnglishVoice();
    ASSERT_TRUE(openText(file));
    QList<long> words;
    QObject::connect(voice(), &SpVoice::Word, window.get(), [&](long, const QVariant &, long at, long) { words << at; });
    ASSERT_TRUE(speakAndWaitForStart());
    // Eight words reach into the second sentence, well away from the start, and leave plenty of
    // text still to read.
    ASSERT_TRUE(waitUntil([&] { return words.size() >= 8; }));
    click("StopBtn");
    ASSERT_TRUE(voice()->WaitUntilDone(10000));
    // Stopping leaves the mark on the last word read, and that is the position a later start must
    // return to.
    const qsizetype stoppedAt = Maintxt()->markStart();
    // With a stop at 0, going on and starting over would look the same.
    ASSERT_GT(stoppedAt, 0);

    window.reset();
    window = std::make_unique<Main>();
    ASSERT_TRUE(window->Load());
    QStringList questions;
    // Has to be in place before the file is opened, since opening it is what asks the question.
    platform::setMessageBoxAnswerer([&](const platform::MessageBoxRequest &request) {
        questions << request.text;
        return QMessageBox::Yes;
    });
    // The earlier connection ended with the first window's voice, so the new voice needs its own,
    // and the old positions must not count as new words.
    words.clear();
    QObject::connect(voice(), &SpVoice::Word, window.get(), [&](long, const QVariant &, long at, long) { words << at; });
    ASSERT_TRUE(openText(file));
    // A list of exactly one text also shows that the question is asked only once.
    EXPECT_EQ(questions, QStringList { QStringLiteral("从上次位置继续朗读？") });
    // Nothing clicks the Speak button here: the answer Yes alone has to start the reading.
    ASSERT_TRUE(waitUntil([&] { return !words.isEmpty(); }));
    EXPECT_EQ(Maintxt()->markStart(), stoppedAt) << "the first word read is the one it stopped at";
    click("StopBtn");
    ASSERT_TRUE(voice()->WaitUntilDone(10000));
}

// A file dropped on the window opens as "来自文件" opens it; a drag that carries no file is not
// taken.
TEST_F(ReaderWindow, AFileDroppedOnTheWindowOpens)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("dropped.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("拖进来的文字。") > 0);
    }
    // The refusal is tried first, with text and no file address. sendEvent() delivers at once, so
    // the event's accepted state can be read on the next line.
    QMimeData textOnly;
    textOnly.setText(QStringLiteral("just text"));
    QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &textOnly, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(file) });
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &drop);
    // The drop may return before the text is in place, so the test waits for it.
    EXPECT_TRUE(waitUntil([&] { return Maintxt()->toPlainText() == QStringLiteral("拖进来的文字。"); }));
}

TEST_F(ReaderWindow, WindowAndControlsSitAtTheirFormPositions)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VocalioVar2.1   http://www.vocalio.cn/      Morlenta"));
    // The frame places the content 20 px below its 31 px title bar: 11 px lower, and the window grows by as
    // much.
    EXPECT_EQ(window->size(), QSize(616, 548 + 11));
    // Equal minimum and maximum sizes are what keep a person from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Positions are relative to each control's parent, so the buttons count from their frame. The
    // window is 616 by 559: Frame4 begins at 616, just past its right edge, while Frame1,
    // chkShowEvents and DebugTxtBox begin below 559. These stay out of view but exist, and the
    // tests use them.
    const std::pair<const char *, QRect> geometries[] = {
        { "Frame11", { 8, 51, 489, 361 } },
        { "Maintxt", { 8, 16, 473, 337 } },
        { "Frame3", { 496, 51, 113, 361 } },
        { "SpeakBtn", { 8, 24, 97, 33 } },
        { "PauseBtn", { 8, 72, 97, 33 } },
        { "StopBtn", { 8, 120, 97, 33 } },
        { "trans", { 8, 312, 97, 33 } },
        { "Frame2", { 8, 413, 601, 140 } },
        { "VoiceCB", { 72, 16, 193, 20 } },
        { "AudioOutputCB", { 384, 11, 209, 21 } },
        { "RateSldr", { 64, 40, 204, 17 } },
        { "CmbStyle", { 384, 43, 57, 21 } },
        { "ThemeColor", { 504, 44, 89, 21 } },
        { "VolumeSldr", { 64, 57, 204, 21 } },
        { "FormatCB", { 72, 80, 193, 20 } },
        { "Label15", { 472, 88, 121, 17 } },
        { "Frame4", { 616, 51, 401, 361 } },
        { "Frame1", { 88, 571, 241, 97 } },
        { "chkShowEvents", { 272, 723, 89, 17 } },
        { "DebugTxtBox", { -24, 750, 521, 128 } },
    };
    for (const auto &[name, rect] : geometries)
        EXPECT_EQ(get<QWidget>(name)->geometry(), rect) << name;

    const std::tuple<const char *, const char *, QPoint> labels[] = {
        { "Label1", "声音选择：", { 8, 16 } },
        { "Label7", "音频输出设备：", { 296, 16 } },
        { "Label4", "朗读速度：", { 8, 40 } },
        { "Label8", "皮肤样式：", { 320, 48 } },
        { "Label10", "皮肤颜色：", { 448, 48 } },
        { "Label5", "音量设置：", { 8, 64 } },
        { "Label6", "格式：", { 32, 88 } },
    };
    for (const auto &[name, caption, position] : labels) {
        const auto *text = get<QLabel>(name);
        EXPECT_EQ(text->text(), QString::fromUtf8(caption)) << name;
        EXPECT_EQ(text->pos(), position) << name;
    }

    // These are plain labels that act as links, so colour, underline and pointing hand are all
    // that show a person they can be clicked.
    const std::tuple<const char *, const char *, QColor> links[] = {
        { "SfontColor", "字体颜色设置", QColor(0xC0, 0, 0) },
        { "SfontSize", "字体大小设置", QColor(0xC0, 0, 0) },
        { "Label17", "引擎安装", QColor(0, 0, 0xFF) },
        { "Label9", "日语引擎下载", QColor(0, 0, 0xFF) },
        { "Label11", "英语引擎下载", QColor(0, 0, 0xFF) },
        { "Label14", "检查更新", QColor(0xC0, 0, 0xC0) },
    };
    for (const auto &[name, caption, color] : links) {
        const auto *link = get<QLabel>(name);
        EXPECT_EQ(link->text(), QString::fromUtf8(caption)) << name;
        EXPECT_EQ(link->palette().color(QPalette::WindowText), color) << name;
        EXPECT_TRUE(link->font().underline()) << name;
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name;
    }

    const std::pair<const char *, const char *> captions[] = {
        { "SpeakBtn", "开始朗读" },
        { "PauseBtn", "暂停朗读" },
        { "StopBtn", "停止朗读" },
        { "menuFileOpenText", "来自文件" },
        { "menuFileSpeakWave", "打开声音文件" },
        { "menuFileSaveToWave", "保存为声音文件" },
        { "trans", "英汉单词翻译" },
    };
    for (const auto &[name, caption] : captions) {
        EXPECT_EQ(button(name)->Caption(), QString::fromUtf8(caption)) << name;
        EXPECT_EQ(button(name)->ButtonStyle(), 10) << name;
    }
    EXPECT_EQ(get<QGroupBox>("Frame2")->title(), QStringLiteral("设置"));
    EXPECT_EQ(get<QGroupBox>("Frame4")->title(), QStringLiteral("英汉翻译"));
    EXPECT_EQ(get<QGroupBox>("Frame1")->title(), QStringLiteral("Speak Flags"));
}

// The runs of the frame's line colour along the row where its top line runs, as [start, end).
QList<std::pair<int, int>> lineRuns(const QImage &image, int row, QRgb line)
{
    QList<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, row) != line)
            continue;
        // Ends are exclusive, so a run that ends at x is continued by the pixel at x. Line pixels
        // at 0, 1, 2 and 7, 8 give { 0, 3 } and { 7, 9 }.
        if (!runs.isEmpty() && runs.last().second == x)
            runs.last().second = x + 1;
        else
            runs.append({ x, x + 1 });
    }
    return runs;
}

TEST_F(ReaderWindow, FramesDrawTheirLineWithTheCaptionStandingOnIt)
{
    window->show();
    for (const char *name : { "Frame11", "Frame2" }) {
        auto *frame = get<QGroupBox>(name);
        const QImage image = frame->grab().toImage();
        // Taken from the frame's own palette, so the test holds under whatever colours are in use.
        const QRgb line = frame->palette().color(QPalette::Mid).rgb();
        // The top line runs at row 6 and not at the widget's edge, which leaves room for the upper
        // half of the caption.
        const int top = 6;
        // The bottom left corner and a point on the right side just under the top line show that
        // the frame is drawn there too.
        EXPECT_EQ(image.pixel(0, image.height() - 1), line) << name;
        EXPECT_EQ(image.pixel(image.width() - 1, top + 1), line) << name;
        const auto runs = lineRuns(image, top, line);
        // Without a caption there is nothing to make room for, so the line must be one unbroken
        // run across the full width.
        if (frame->title().isEmpty()) {
            EXPECT_EQ(runs, (QList<std::pair<int, int>> { { 0, image.width() } })) << name;
            continue;
        }
        // The line stops a little in from the left and starts again after the caption, whose
        // text is drawn in the gap.
        ASSERT_EQ(runs.size(), 2) << name;
        EXPECT_EQ(runs[0].first, 0) << name;
        EXPECT_EQ(runs[1].second, image.width()) << name;
        const int textWidth = frame->fontMetrics().horizontalAdvance(frame->title());
        // At least the text's width, since the gap may have some margin around the caption.
        EXPECT_GE(runs[1].first - runs[0].second, textWidth) << name;
        bool textInGap = false;
        // Any pixel darker than 100 in the gap counts as text. The line itself cannot be taken for
        // it, because the gap is by definition the part without the line's colour.
        for (int x = runs[0].second; x < runs[1].first; ++x)
            textInGap = textInGap || qGray(image.pixel(x, top)) < 100;
        EXPECT_TRUE(textInGap) << name;
    }
}

TEST_F(ReaderWindow, FlagBoxesCombineTheSpeakFlags)
{
    const char *all[] = { "chkSpFlagAync", "chkSpFlagPurgeBeforeSpeak", "chkSpFlagIsFilename",
        "chkSpFlagIsXML", "chkSpFlagPersistXML", "chkSpFlagNLPSpeakPunc" };
    auto *isXml = get<QCheckBox>("chkSpFlagIsXML");
    isXml->click();
    // Unchecking XML does not just drop its 8 but puts 16 in its place: 11 - 8 + 16 = 19.
    EXPECT_EQ(window->SpeakFlags(), 19u);
    isXml->click();
    EXPECT_EQ(window->SpeakFlags(), 11u);

    // Each of these adds its own bit to the 11 of the start: 4 gives 15, 32 gives 43 and 64 gives
    // 75. The second click in the loop takes the bit out again, so every case begins from 11.
    const std::pair<const char *, quint32> setOne[]
        = { { "chkSpFlagIsFilename", 15 }, { "chkSpFlagPersistXML", 43 }, { "chkSpFlagNLPSpeakPunc", 75 } };
    for (const auto &[name, expected] : setOne) {
        get<QCheckBox>(name)->click();
        EXPECT_EQ(window->SpeakFlags(), expected) << name;
        get<QCheckBox>(name)->click();
    }

    for (const char *name : all)
        get<QCheckBox>(name)->setChecked(false);
    // The result is 16 and not 0, because an unchecked XML box adds a flag of its own.
    EXPECT_EQ(window->SpeakFlags(), 16u);
}

TEST_F(ReaderWindow, ButtonStatesSetsButtonsCaptionAndState)
{
    struct Case
    {
        bool speaking;
        bool paused;
        QString caption;
    };
    // All four combinations, to show that the two values act separately: the caption follows
    // paused alone, and whether Stop and Pause can be clicked follows speaking alone.
    const Case cases[] = {
        { false, false, PauseCaption },
        { true, false, PauseCaption },
        { true, true, ResumeCaption },
        { false, true, ResumeCaption },
    };
    for (const Case &c : cases) {
        // Disabled beforehand, so that finding it enabled shows ButtonStates() did it.
        button("SpeakBtn")->setEnabled(false);
        window->ButtonStates(c.speaking, c.paused);
        EXPECT_TRUE(button("SpeakBtn")->isEnabled());
        EXPECT_EQ(button("StopBtn")->isEnabled(), c.speaking);
        EXPECT_EQ(button("PauseBtn")->isEnabled(), c.speaking);
        EXPECT_EQ(button("PauseBtn")->Caption(), c.caption);
        EXPECT_EQ(window->Speaking(), c.speaking);
        EXPECT_EQ(window->Paused(), c.paused);
    }
}

TEST_F(ReaderWindow, SpeakWithEmptyTextSpeaksNothing)
{
    QSignalSpy started(voice(), &SpVoice::StartStream);
    Maintxt()->clear();
    click("SpeakBtn");
    EXPECT_TRUE(button("SpeakBtn")->isEnabled());
    // wait() also runs the event loop, so a late start would be noticed within these 300 ms.
    EXPECT_FALSE(started.wait(300));
    EXPECT_FALSE(window->Speaking());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(ReaderWindow, FailedSpeakIsLoggedAndLeavesTheButtonsIdle)
{
    // With this flag the text is taken as the path of a file to read, and a path that does not
    // exist makes the speech fail.
    get<QCheckBox>("chkSpFlagIsFilename")->setChecked(true);
    Maintxt()->setPlainText(QStringLiteral("/nonexistent/speakdesk/missing.txt"));
    // Puts the buttons into the speaking state first, so the idle state checked at the end has to
    // come from the failure.
    window->ButtonStates(true, false);
    QList<platform::MessageBoxRequest> boxes;
    // Installed before the click, which would otherwise bring up a real box and wait for a person.
    platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &box) {
        boxes << box;
        return QMessageBox::Ok;
    });
    click("SpeakBtn");

    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(QStringLiteral("Speak Error: ")));
    // Longer than the prefix alone, so a reason really follows it.
    EXPECT_GT(logLines().first().size(), QStringLiteral("Speak Error: ").size());
    // The log is out of sight: a box says it too, with the same reason.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.first().text,
        QStringLiteral("无法朗读。\n") + logLines().first().mid(QStringLiteral("Speak Error: ").size()));
    EXPECT_TRUE(button("SpeakBtn")->isEnabled());
    EXPECT_FALSE(button("StopBtn")->isEnabled());
    EXPECT_FALSE(window->Speaking());
}

TEST_F(ReaderWindow, FormatListSendsItsValueToTheOutputStream)
{
    auto *formats = get<QComboBox>("FormatCB");
    // The lowest and the highest type come first and the format of the start last. Choosing the
    // start format first would change nothing in the list and so test nothing.
    const std::pair<const char *, int> cases[]
        = { { "SAFT8kHz8BitMono", 4 }, { "SAFT48kHz16BitStereo", 39 }, { "SAFT22kHz16BitMono", 22 } };
    for (const auto &[name, type] : cases) {
        formats->setCurrentIndex(formats->findText(QLatin1String(name)));
        EXPECT_EQ(voice()->AudioOutputStream()->Format().Type(), type) << name;
    }
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(QLatin1Char('|')).toStdString();
}

// Highlight marks the word beside the person's caret and selection, which it never moves.
TEST_F(ReaderWindow, HighlightMarksClampsOrRejects)
{
    struct Case
    {
        const char *name;
        long start;
        long length;
        int markStart;
        int markEnd;
        bool rejected;
    };
    // The text has ten characters. A start of 20 is cut to 10 and leaves an empty mark; 8 + 10 =
    // 18 is cut to 10, so 8 to 10 is marked. Negative values are refused, which keeps the earlier
    // mark of 3 to 4 and adds one log line.
    const Case cases[] = {
        { "inside", 2, 3, 2, 5, false },
        { "beyond the end", 20, 5, 10, 10, false },
        { "past the end", 8, 10, 8, 10, false },
        { "whole text", 0, 10, 0, 10, false },
        { "negative start", -1, 2, 3, 4, true },
        { "negative length", 3, -1, 3, 4, true },
    };
    const QString failure = QStringLiteral(
        "Failed to high light words. This may be caused by too many charaters in the main text box.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Maintxt()->setPlainText(QStringLiteral("0123456789"));
        Maintxt()->setSelection(6, 8);
        // A known mark set before each case, so a refused call can be seen to leave it alone.
        window->Highlight(3, 1);
        // Only lines added after this point belong to the case.
        const qsizetype linesBefore = logLines().size();
        window->Highlight(c.start, c.length);
        EXPECT_EQ(Maintxt()->markStart(), c.markStart);
        EXPECT_EQ(Maintxt()->markEnd(), c.markEnd);
        EXPECT_EQ(Maintxt()->anchorPosition(), 6);
        EXPECT_EQ(Maintxt()->cursorPosition(), 8);
        const QStringList added = logLines().mid(linesBefore);
        EXPECT_EQ(added, c.rejected ? QStringList { failure } : QStringList {});
    }

    get<QCheckBox>("chkSpFlagIsFilename")->setChecked(true);
    window->Highlight(3, 1);
    window->Highlight(-1, 2);
    EXPECT_EQ(Maintxt()->markStart(), 3);
    EXPECT_EQ(Maintxt()->markEnd(), 4);
}

TEST_F(ReaderWindow, EventLinesNameEveryFieldWithItsOwnLabel)
{
    // Event lines are written only while this box is checked.
    get<QCheckBox>("chkShowEvents")->setChecked(true);
    const platform::SpObjectToken token = voice()->GetVoices().Item(0);
    const QString description = token.GetDescription(0);
    using Emit = std::function<void(SpVoice *)>;
    // The signals are emitted by hand, so exact values can be given without any speech. The labels
    // are not uniform, some events saying StreamNum and others StreamNumber, and the expected
    // lines hold to that. Numbers print in decimal, 0x61 as 97, and a variant prints as what it
    // holds, be it -7 or "data".
    const std::pair<Emit, QString> cases[] = {
        { [](SpVoice *v) { Q_EMIT v->StartStream(1, QVariant(qulonglong(0))); },
            QStringLiteral("  Event: StartStream, StreamNum=1, StreamPos=0") },
        { [](SpVoice *v) { Q_EMIT v->Word(1, QVariant(qulonglong(4410)), 6, 5); },
            QStringLiteral("  Event: Word, StreamNum=1, StreamPos=4410, Pos=6, Length=5") },
        { [](SpVoice *v) { Q_EMIT v->Sentence(1, QVariant(qlonglong(88200)), 0, 12); },
            QStringLiteral("  Event: Sentence, StreamNum=1, StreamPos=88200, Pos=0, Length=12") },
        { [token](SpVoice *v) { Q_EMIT v->VoiceChange(2, QVariant(qulonglong(0)), token); },
            QStringLiteral("  Event: VoiceChange, StreamNum=2, StreamPos=0, Token=") + description },
        { [](SpVoice *v) { Q_EMIT v->Bookmark(3, QVariant(qulonglong(2205)), QStringLiteral("m1"), 1); },
            QStringLiteral(
                "  Event: BookMark, StreamNumber=3, StreamPosition=2205, Bookmark=m1, BookmarkId=1") },
        { [](SpVoice *v) { Q_EMIT v->AudioLevel(1, QVariant(qulonglong(882)), 37); },
            QStringLiteral("  Event: AudioLevel, StreamNumber=1, StreamPosition=882, AudioLevel=37") },
        { [](SpVoice *v) {
             Q_EMIT v->Phoneme(1, QVariant(qulonglong(100)), 50, short(0x61), 4, short(0x62));
         },
            QStringLiteral("  Event: Phoneme, StreamNumber=1, StreamPosition=100, NextPhoneId=97, Feature=4, "
                           "CurrentPhoneId=98") },
        { [](SpVoice *v) { Q_EMIT v->Viseme(1, QVariant(qulonglong(0)), 120, 4, 1, 11); },
            QStringLiteral(
                "  Event: Viseme, StreamNum=1, StreamPos=0, Duration=120, VisemeType=4, Feature=1, "
                "VisemeId=11") },
        { [](SpVoice *v) { Q_EMIT v->EnginePrivate(4, -5, QVariant(qlonglong(-7))); },
            QStringLiteral("  Event: EnginePrivate, StreamNumber=4, StreamPosition=-5, lParam=-7") },
        { [](SpVoice *v) { Q_EMIT v->EnginePrivate(4, 9, QVariant(QStringLiteral("data"))); },
            QStringLiteral("  Event: EnginePrivate, StreamNumber=4, StreamPosition=9, lParam=data") },
        { [](SpVoice *v) { Q_EMIT v->EndStream(1, QVariant(qulonglong(44100))); },
            QStringLiteral("  Event: EndStream, StreamNum=1, StreamPos=44100") },
    };
    for (const auto &[emitEvent, line] : cases) {
        emitEvent(voice());
        EXPECT_EQ(logLines().constLast(), line);
    }
    // As many lines as cases: no event wrote a second line or none.
    EXPECT_EQ(logLines().size(), qsizetype(std::size(cases)));
}

TEST_F(ReaderWindow, VoiceChangeSelectsTheFirstEntryOfThatVoice)
{
    auto *voices = get<QComboBox>("VoiceCB");
    // Rows 1 and 2 must both exist, so that the selection has somewhere to move from.
    ASSERT_GE(voices->count(), 3);
    const platform::SpObjectToken second = voice()->GetVoices().Item(1);
    // Gives the second voice another entry at the end of the list, so that two rows match and the
    // first has to win.
    voices->addItem(voiceDisplayName(second), second.Id());
    // Starts from another row, so reaching row 1 takes a real change.
    voices->setCurrentIndex(2);

    Q_EMIT voice()->VoiceChange(1, QVariant(qulonglong(0)), second);
    EXPECT_EQ(voices->currentIndex(), 1);
    EXPECT_EQ(voice()->Voice(), second);

    // No entry has this Id, and the selection must stay where it was instead of being cleared.
    Q_EMIT voice()->VoiceChange(
        1, QVariant(qulonglong(0)), platform::SpObjectToken(QStringLiteral("x"), QStringLiteral("No such")));
    EXPECT_EQ(voices->currentIndex(), 1);
}

TEST_F(ReaderWindow, SpokenWordsAreMarkedAndTheWholeTextAtTheEnd)
{
    useFastEnglishVoice();
    // Connected after the window's own handlers, these see what each event left behind.
    QStringList selected;
    // Slots run in the order they were connected, so the window has already moved its mark when
    // this one copies the marked text.
    QObject::connect(voice(), &SpVoice::Word, window.get(), [&] {
        selected << Maintxt()->toPlainText().mid(Maintxt()->markStart(), Maintxt()->markEnd() - Maintxt()->markStart());
    });
    bool stopEnabledWhileSpeaking = false;
    // The state has to be caught during the event, since it is over again by the time the test
    // looks.
    QObject::connect(voice(), &SpVoice::StartStream, window.get(),
        [&] { stopEnabledWhileSpeaking = window->Speaking() && button("StopBtn")->isEnabled(); });
    QSignalSpy ended(voice(), &SpVoice::EndStream);

    struct Case
    {
        const char *name;
        QString text;
        QStringList lastWords;
    };
    // Word positions must fit the text in the box, tags and line breaks included. In the last case
    // the first character takes two UTF-16 units, so "hello" begins at 3 and not at 2; a count by
    // whole characters would mark the wrong letters.
    const Case cases[] = {
        { "plain", QStringLiteral("hello world again"), { "hello", "world", "again" } },
        { "across a line break", QStringLiteral("hello\nworld"), { "hello", "world" } },
        { "after mark-up", QStringLiteral("<emph>hello</emph> <rate speed=\"2\">world</rate>"),
            { "hello", "world" } },
        { "after a character outside the BMP", QStringLiteral("\U0001D11E hello world"),
            { "hello", "world" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        selected.clear();
        stopEnabledWhileSpeaking = false;
        ended.clear();
        Maintxt()->setPlainText(c.text);
        click("SpeakBtn");
        // Checked before any event has been handled: the click itself disables the button, not the
        // start of the stream.
        EXPECT_FALSE(button("SpeakBtn")->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
        EXPECT_TRUE(stopEnabledWhileSpeaking);
        EXPECT_FALSE(window->Speaking());
        EXPECT_TRUE(button("SpeakBtn")->isEnabled());

        // Makes sure the start index on the next line is not negative. Only the last words are
        // compared, as the engine may also report a word for the symbol in front.
        ASSERT_GE(selected.size(), c.lastWords.size());
        EXPECT_EQ(selected.mid(selected.size() - c.lastWords.size()), c.lastWords)
            << selected.join(u'|').toStdString();
        // When the stream ends, the mark spreads from the last word to the whole text.
        EXPECT_EQ(Maintxt()->markStart(), 0);
        EXPECT_EQ(Maintxt()->markEnd(), c.text.size());
        EXPECT_EQ(Maintxt()->selectionStart(), Maintxt()->selectionEnd()) << "the caret stays a caret";
    }
    EXPECT_TRUE(logLines().isEmpty()) << "no event lines while Show Events is unchecked";
}

TEST_F(ReaderWindow, SpeakingWithoutTheAsyncFlagReturnsAfterTheSpeech)
{
    useFastEnglishVoice();
    QSignalSpy started(voice(), &SpVoice::StartStream);
    // Without this flag the click returns only when the speech is over, and its events are handled
    // after that by the waiting below.
    get<QCheckBox>("chkSpFlagAync")->setChecked(false);
    Maintxt()->setPlainText(QStringLiteral("one two"));
    click("SpeakBtn");
    EXPECT_EQ(started.count(), 0) << "the events of a synchronous speech come after the call";
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(markedText(), QStringLiteral("one two"));
}

TEST_F(ReaderWindow, PauseResumeAndStopFollowTheCaption)
{
    useFastEnglishVoice();
    // Two hundred words, so the speech cannot come to its own end while the test is still
    // clicking.
    Maintxt()->setPlainText(
        QString(QStringLiteral("one two three four five six seven eight nine ten. ")).repeated(20));
    QSignalSpy started(voice(), &SpVoice::StartStream);
    ASSERT_TRUE(speakAndWaitForStart());

    click("PauseBtn");
    EXPECT_EQ(button("PauseBtn")->Caption(), ResumeCaption);
    EXPECT_TRUE(window->Paused());

    // Speaking while paused speaks nothing and keeps the Speak button disabled.
    click("SpeakBtn");
    EXPECT_FALSE(button("SpeakBtn")->isEnabled());
    EXPECT_FALSE(started.wait(200));
    // Still the one start from the beginning: the click during the pause began no second stream.
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(button("SpeakBtn")->isEnabled());

    click("PauseBtn");
    EXPECT_EQ(button("PauseBtn")->Caption(), PauseCaption);
    EXPECT_FALSE(window->Paused());
    EXPECT_TRUE(button("SpeakBtn")->isEnabled());

    // Stopping from the paused state is the harder case, because the pause has to be cleared as
    // well. Otherwise the next speech would begin paused and the wait below would run out.
    click("PauseBtn");
    click("StopBtn");
    EXPECT_EQ(button("PauseBtn")->Caption(), PauseCaption);
    EXPECT_FALSE(button("StopBtn")->isEnabled());
    EXPECT_FALSE(button("PauseBtn")->isEnabled());
    EXPECT_FALSE(window->Speaking());
    EXPECT_FALSE(window->Paused());
    EXPECT_TRUE(voice()->WaitUntilDone(5000)) << "Stop ends the paused speech";
    // Speaking writes no line, so the ignored click on Speak leaves no trace here.
    EXPECT_EQ(logLines(), QStringList({ "Pause", "Resume", "Pause", "Stop" }));
}

TEST_F(ReaderWindow, RapidClickingNeverLosesALogLine)
{
    useFastEnglishVoice();
    Maintxt()->setPlainText(QStringLiteral("quick brown fox jumps over the lazy dog. ").repeated(10));
    // The first speech opens the device stream, which can take a while on a busy machine.
    ASSERT_TRUE(speakAndWaitForStart());
    click("StopBtn");
    // These lines come from the warm-up and are skipped in the final comparison.
    const QStringList warmUp = logLines();

    // Clicks at random until Pause and Stop have been hit often; how many clicks that takes
    // depends on how soon each speech starts on this machine.
    std::mt19937 random(7);
    QStringList expected;
    // Ends the loop after two minutes on a machine too slow to reach 100 lines; the last check
    // then reports that.
    const QDeadlineTimer deadline(120000);
    for (int cycle = 0; expected.size() < 100 && !deadline.hasExpired(); ++cycle) {
        const char *names[] = { "SpeakBtn", "PauseBtn", "StopBtn" };
        controls::vxbutton *target = button(names[random() % 3]);
        // A click on a disabled button does nothing, so it must not add an expected line either.
        if (target->isEnabled()) {
            // The expectation is noted before the click, because the click changes the caption
            // that tells Pause from Resume.
            if (target == button("StopBtn"))
                expected << QStringLiteral("Stop");
            else if (target == button("PauseBtn"))
                expected << (target->Caption() == PauseCaption ? QStringLiteral("Pause")
                                                               : QStringLiteral("Resume"));
            QTest::mouseClick(target, Qt::LeftButton);
        }
        // Every tenth turn waits 0 to 19 ms so that the speech can move on. The others only handle
        // what is pending, which keeps the clicks close together.
        if (cycle % 10 == 0)
            QTest::qWait(int(random() % 20));
        else
            QCoreApplication::processEvents();
    }
    // The loop can end in the middle of a speech or a pause. Stop is enabled in both, and its
    // click writes a line that has to be expected too.
    if (button("StopBtn")->isEnabled()) {
        expected << QStringLiteral("Stop");
        click("StopBtn");
    }
    ASSERT_TRUE(voice()->WaitUntilDone(10000));
    ASSERT_TRUE(waitForIdle());
    // Compares the whole list, so a lost line, an extra one or two in the wrong order all fail.
    EXPECT_EQ(logLines().mid(warmUp.size()), expected);
    EXPECT_GE(expected.size(), 100) << "the Pause and Stop buttons were not reached often";
}

TEST_F(ReaderWindow, HugeTextSpeaksAndStops)
{
    QString huge;
    // Room for about 52 million characters at two bytes each, so that appending does not copy the
    // growing text again and again.
    huge.reserve(50 * 1024 * 1024);
    const QString paragraph
        = QStringLiteral("This is a long text for the reader. ").repeated(30) + QLatin1Char('\n');
    // Each paragraph adds 30 * 36 + 1 = 1081 characters, so the text ends at the first whole
    // paragraph at or past the limit.
    while (huge.size() < 50 * 1024 * 1024)
        huge += paragraph;
    Maintxt()->setPlainText(huge);
    ASSERT_TRUE(speakAndWaitForStart());
    // Marks a word far behind the one being spoken, at about 42 million, to show that positions of
    // this size are neither cut nor refused.
    window->Highlight(40 * 1024 * 1024, 4);
    EXPECT_EQ(Maintxt()->markEnd() - Maintxt()->markStart(), 4);
    click("StopBtn");
    // Stopping must take effect within ten seconds, however much text is still to be read.
    EXPECT_TRUE(voice()->WaitUntilDone(10000));
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("Stop") });
}

} // namespace
