/*
 * Drives the reader window's file menus with real files in a temporary folder: opening texts and
 * documents, saving speech as a wave file and playing one back. A test queues the answer for the
 * coming dialog, installs an answerer for message boxes and then clicks the menu, in that order,
 * because the click itself brings the dialog up. The outcome is read from the text box, the speak
 * flags, the log, the recorded dialog requests and the files on disk. Saving takes the voice away
 * from the audio device for a while, so several tests also check that the device is its output
 * again.
 */
#include "FileSizeLimit.h"
#include "Packages.h"
#include "PdfWriter.h"
#include "ReaderWindow.h"
#include "WaveFile.h"

#include <CommonDialog.h>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtEndian>
#include <optional>

using platform::CommonDialog;
using platform::SpVoice;

namespace {

const QString TextFilter = QStringLiteral("All Files (*.*)|*.*|Text, XML Files (*.txt;*.xml)|*.txt;*.xml");

class ReaderFiles : public ReaderWindow
{
protected:
    void SetUp() override
    {
        ReaderWindow::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // folder that could not be made.
        ASSERT_TRUE(folder.isValid());
        // The recorded requests live outside the fixture; taking them here empties the list, so
        // the counts in a test start from zero.
        CommonDialog::takeRequests();
    }

    // The local QFile closes when the function returns, so the bytes are on disk before the caller
    // passes the path on. The open is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString writeFile(const char *name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Has to be called before the click that opens the dialog. If the click is refused before a
    // dialog shows, the answer stays queued and goes to the next dialog instead.
    static void answer(const QString &fileName) { CommonDialog::setNextAnswer({ true, fileName }); }

    static void cancel() { CommonDialog::setNextAnswer({ false }); }

    void selectFormat(const char *name) const
    {
        // An unknown name makes findText return -1, which clears the selection instead of failing
        // here, so a misspelt format shows up later as a wrong wave header.
        auto *formats = get<QComboBox>("FormatCB");
        formats->setCurrentIndex(formats->findText(QLatin1String(name)));
    }

    // Saves Maintxt to path, answering the success or failure box; returns the boxes shown.
    QStringList saveTo(const QString &path)
    {
        // The list can be returned right after the click because the click comes back when the
        // save is over and its boxes have been answered. The path must not exist yet: the
        // overwrite question has Yes and No buttons and would fail the check for a lone Ok.
        QStringList boxes;
        platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &request) {
            boxes << request.title + QLatin1Char('|') + request.text;
            // The icon is derived from the text: the success message must come with the
            // information icon, and whatever else is shown during a save must be a warning.
            EXPECT_EQ(request.icon,
                request.text == QStringLiteral("文件保存成功!") ? QMessageBox::Information
                                                                : QMessageBox::Warning);
            EXPECT_EQ(request.buttons, QMessageBox::Ok);
            return QMessageBox::Ok;
        });
        answer(path);
        click("menuFileSaveToWave");
        return boxes;
    }

    // Each test gets a new fixture object and so a new folder, which is deleted with its files
    // when the object goes. Tests can therefore reuse file names.
    QTemporaryDir folder;
};

TEST_F(ReaderFiles, OpenTextDecodesByMarkUtf8OrTheAnsiCodePageAndReplacesTheText)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    // The UTF-16 rows give their length, 8, since they hold a zero byte that would otherwise end
    // the literal: two bytes of mark and three characters of two bytes, so 2D 4E in little-endian
    // order is U+4E2D, 中. The last row splits its literal because a hex escape takes in all hex
    // digits after it, and "\xBFa" would be read as one escape.
    const Case cases[] = {
        // "中文 text" in GBK.
        { "gbk.txt", QByteArray("\xD6\xD0\xCE\xC4 text\r\n"), QStringLiteral("中文 text\r\n") },
        // "职中 text" in GBK: its first two bytes are also valid UTF-8, the rest is not.
        { "gbk-utf8-start.txt", QByteArray("\xD6\xB0\xD6\xD0 text"), QStringLiteral("职中 text") },
        // A byte GBK cannot read.
        { "gbk-broken.txt", QByteArray("\xD6\xD0\xFF"), QStringLiteral("中\uFFFD") },
        { "empty.txt", {}, {} },
        { "ascii.txt", QByteArray("plain text"), QStringLiteral("plain text") },
        { "utf8.txt", QStringLiteral("中文 text é").toUtf8(), QStringLiteral("中文 text é") },
        { "utf8-bom.txt", QByteArray("\xEF\xBB\xBF") + QStringLiteral("中文").toUtf8(),
            QStringLiteral("中文") },
        { "utf16le.txt", QByteArray("\xFF\xFE\x2D\x4E\x87\x65h\0", 8), QStringLiteral("中文h") },
        { "utf16be.txt", QByteArray("\xFE\xFF\x4E\x2D\x65\x87\0h", 8), QStringLiteral("中文h") },
        // A mark decides even when what follows is broken.
        { "utf8-bom-broken.txt",
            QByteArray("\xEF\xBB\xBF"
                       "a\xFF"),
            QStringLiteral("a\uFFFD") },
    };
    // Moves the flags away from their starting value, 11, to 11 + 64 = 75. An open that reset the
    // flags, or set one, would then show in the check after the loop.
    get<QCheckBox>("chkSpFlagNLPSpeakPunc")->setChecked(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A text known to differ from all the cases, so that the empty file has something to
        // replace and an open that did nothing cannot pass.
        Maintxt()->setPlainText(QStringLiteral("before"));
        ASSERT_TRUE(openText(writeFile(c.name, c.bytes)));
        // The file's line ends are CR LF, but the text box hands its lines back with LF alone, so
        // the expected text is converted before the comparison.
        EXPECT_EQ(
            Maintxt()->toPlainText(), QString(c.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    EXPECT_EQ(window->SpeakFlags(), 75u) << "opening a text changes no flag";
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'|').toStdString();

    const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
    // One request for each case shows that no open asked twice; it also makes the call to first()
    // below valid.
    ASSERT_EQ(requests.size(), qsizetype(std::size(cases)));
    const CommonDialog::Request &request = requests.first();
    EXPECT_EQ(request.kind, CommonDialog::Kind::Open);
    EXPECT_EQ(request.title, QStringLiteral("Open a Text File"));
    // Each entry is a description with its own brackets, followed by the patterns in the form Qt
    // reads: spaces instead of semicolons between them, and * in place of *.*.
    EXPECT_EQ(request.nameFilters,
        QStringList({ QStringLiteral("All Files (*.*) (*)"),
            QStringLiteral("Text, XML Files (*.txt;*.xml) (*.txt *.xml)"),
            QStringLiteral(
                "文档 (*.pdf *.epub *.html *.htm *.docx *.odt) (*.pdf *.epub *.html *.htm *.docx *.odt)"),
            QStringLiteral("PDF 文档 (*.pdf) (*.pdf)"), QStringLiteral("EPUB 电子书 (*.epub) (*.epub)"),
            QStringLiteral("网页 (*.html *.htm) (*.html *.htm)"),
            QStringLiteral("Word 文档 (*.docx) (*.docx)"),
            QStringLiteral("OpenDocument 文本 (*.odt) (*.odt)") }));
    EXPECT_EQ(request.selectedFilter, request.nameFilters.value(1));
    EXPECT_EQ(request.flags, 0x1800u);
    EXPECT_TRUE(request.initDir.isEmpty()) << "no speech samples folder is registered";
}

TEST_F(ReaderFiles, OpenTextStartsInTheSpeechSamplesFolderWhenOneIsRegistered)
{
    // The value ends in a slash on purpose: the expected folder below has a single slash before
    // "samples".
    qputenv("SPEAKDESK_SPEECH_SDK_PATH", QByteArray("/opt/speech/"));
    // Only the request matters here, so the dialog is cancelled and no file is needed.
    cancel();
    click("menuFileOpenText");
    // Removed before the first assertion, because a failed ASSERT leaves the test at once and the
    // variable would stay set for later tests, one of which expects an empty start folder.
    qunsetenv("SPEAKDESK_SPEECH_SDK_PATH");
    const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().initDir, QStringLiteral("/opt/speech/samples/common"));
}

TEST_F(ReaderFiles, TooLargeATextFileIsReportedAndLeavesTheText)
{
    const QString path = folder.filePath(QStringLiteral("huge.txt"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // The size is 268,435,457 bytes, one more than 256 MiB, so the file is refused by the smallest
    // possible margin over that size.
    ASSERT_TRUE(huge.resize(256LL * 1024 * 1024 + 1)); // sparse: costs no disk
    huge.close();
    Maintxt()->setPlainText(QStringLiteral("kept"));
    QStringList boxes;
    platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &request) {
        boxes << request.title + QLatin1Char('|') + request.text;
        return QMessageBox::Ok;
    });
    answer(path);
    click("menuFileOpenText");
    // The box is waited for, as the report may come after the click has returned. Once it is
    // there, the text and the log can be checked.
    ASSERT_TRUE(waitUntil([&boxes] { return !boxes.isEmpty(); }));
    EXPECT_EQ(Maintxt()->toPlainText(), QStringLiteral("kept"));
    // Exactly one line, which also makes first() valid here and in the comparison with the box
    // below.
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(QStringLiteral("Open file: The file is too large")))
        << logLines().first().toStdString();
    // The log line as it was, and a box in Chinese with the same reason.
    EXPECT_EQ(boxes,
        QStringList { QStringLiteral("提示|无法打开文本文件。\n")
            + logLines().first().mid(QStringLiteral("Open file: ").size()) });
}

TEST_F(ReaderFiles, OpenDocumentReplacesTheTextAsATextFileDoes)
{
    const QString pdf = folder.filePath(QStringLiteral("book.pdf"));
    ASSERT_TRUE(fixtures::writePdf(pdf, { { { { QPointF(72, 100), QStringLiteral("朗读 PDF") } } } }));
    struct Case
    {
        QString path;
        QString text;
    };
    // The upper-case HTM shows that the letter case of the ending does not matter. The last row
    // holds markup like the web page's but ends in txt, so its tags and &amp; must come through
    // unchanged: the ending decides, not the content.
    const Case cases[] = {
        { pdf, QStringLiteral("朗读 PDF") },
        { writeFile("book.epub", fixtures::zipArchive(fixtures::epubMembers({ "<p>One</p>", "<p>Two</p>" }))),
            QStringLiteral("One\n\nTwo") },
        { writeFile("page.HTM", "<h1>Title</h1><p>a &amp; b</p>"), QStringLiteral("Title\na & b") },
        { writeFile("letter.docx",
              fixtures::zipArchive(fixtures::docxMembers("<w:p><w:r><w:t>Word</w:t></w:r></w:p>"))),
            QStringLiteral("Word") },
        { writeFile("letter.odt", fixtures::zipArchive(fixtures::odtMembers("<text:p>Writer</text:p>"))),
            QStringLiteral("Writer") },
        // A text file is read as text, whatever it holds.
        { writeFile("page.txt", "<p>a &amp; b</p>"), QStringLiteral("<p>a &amp; b</p>") },
    };
    get<QCheckBox>("chkSpFlagNLPSpeakPunc")->setChecked(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Maintxt()->setPlainText(QStringLiteral("before"));
        ASSERT_TRUE(openText(c.path));
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(Maintxt()->toPlainText().toStdString(), c.text.toStdString());
    }
    EXPECT_EQ(window->SpeakFlags(), 75u) << "opening a document changes no flag";
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'|').toStdString();
}

TEST_F(ReaderFiles, DocumentThatCannotBeReadIsReportedAndLeavesTheText)
{
    Maintxt()->setPlainText(QStringLiteral("kept"));
    QStringList boxes;
    platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &request) {
        boxes << request.title + QLatin1Char('|') + request.text;
        return QMessageBox::Ok;
    });
    // The content begins with PK, as a zip archive does, but has no archive structure, so the
    // failure has to come from reading the archive itself.
    answer(writeFile("damaged.docx", "PK and nothing else"));
    click("menuFileOpenText");
    ASSERT_TRUE(waitUntil([&boxes] { return !boxes.isEmpty(); }));
    EXPECT_EQ(Maintxt()->toPlainText(), QStringLiteral("kept"));
    // One reason, used twice: the log puts an English prefix before it and the box a Chinese
    // sentence.
    const QString reason = QStringLiteral("The file is damaged or is not a zip archive: Not a zip archive");
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("Open file: ") + reason });
    EXPECT_EQ(boxes, QStringList { QStringLiteral("提示|无法打开文档。\n") + reason });
}

TEST_F(ReaderFiles, CancelAtAnyDialogChangesNothing)
{
    const QString existing = writeFile("existing.wav", "untouched");
    Maintxt()->setPlainText(QStringLiteral("hello"));
    for (const char *name : { "menuFileOpenText", "menuFileSpeakWave", "menuFileSaveToWave" }) {
        SCOPED_TRACE(name);
        cancel();
        click(name);
        // The dialog did open, so the unchanged state checked below is due to the cancel and not
        // to a click that did nothing. Taking the requests also resets the count for the next
        // menu.
        EXPECT_EQ(CommonDialog::takeRequests().size(), 1);
    }
    // Declining the overwrite question is a cancel too.
    int questions = 0;
    // The dialog itself is answered with an existing file this time, so the No given here is what
    // stops the save.
    platform::setMessageBoxAnswerer([&questions](const platform::MessageBoxRequest &request) {
        ++questions;
        EXPECT_EQ(request.buttons, QMessageBox::Yes | QMessageBox::No);
        return QMessageBox::No;
    });
    answer(existing);
    click("menuFileSaveToWave");
    EXPECT_EQ(questions, 1);

    EXPECT_EQ(Maintxt()->toPlainText(), QStringLiteral("hello"));
    // 11 is the value without the file-name flag; playing a wave file would have made it 11 + 4 =
    // 15.
    EXPECT_EQ(window->SpeakFlags(), 11u);
    EXPECT_FALSE(get<QCheckBox>("chkSpFlagIsFilename")->isChecked());
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'|').toStdString();
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("untouched"));
    // The cast gives null for an output that is not the audio device, so this fails if a cancelled
    // save had already switched the voice to a file.
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::SpMMAudioOut>(voice()->AudioOutputStream()));
}

TEST_F(ReaderFiles, SaveWritesTheSelectedFormatThenSpeaksToTheDeviceAgain)
{
    useFastEnglishVoice();
    struct Case
    {
        const char *format;
        int type;
        int rate;
        int channels;
        int bits;
    };
    // The header fields follow from these numbers: 8-bit mono gives a block of 1 * 8 / 8 = 1 byte
    // and 8000 bytes a second, 16-bit stereo gives 2 * 16 / 8 = 4 bytes and 192000 bytes a second.
    const Case cases[] = {
        { "SAFT8kHz8BitMono", 4, 8000, 1, 8 },
        { "SAFT48kHz16BitStereo", 39, 48000, 2, 16 },
    };
    Maintxt()->setPlainText(QStringLiteral("hello world"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        selectFormat(c.format);
        // A new spy for each case, created before the save, so the save's own stream is count 1
        // and the later Speak is count 2.
        QSignalSpy ended(voice(), &SpVoice::EndStream);
        const QString path = folder.filePath(QLatin1String(c.format) + QStringLiteral(".wav"));
        EXPECT_EQ(saveTo(path), QStringList { QStringLiteral("提示|文件保存成功!") });

        const WaveFile wave = WaveFile::read(path);
        EXPECT_TRUE(wave.riff);
        EXPECT_EQ(wave.formatTag, 1);
        EXPECT_EQ(wave.sampleRate, c.rate);
        EXPECT_EQ(wave.channels, c.channels);
        EXPECT_EQ(wave.bits, c.bits);
        EXPECT_EQ(wave.blockAlign, c.channels * c.bits / 8);
        EXPECT_EQ(wave.byteRate, c.rate * c.channels * c.bits / 8);
        // Rate times block size is one second of sound, so the bound is 2000 bytes for the first
        // case and 48000 for the second.
        EXPECT_GT(wave.dataBytes, c.rate * wave.blockAlign / 4) << "more than a quarter second of speech";
        EXPECT_GT(wave.peak, 0.15) << "the speech is not silent";

        // The save's events come like any others and leave the buttons idle.
        ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
        // The second argument of EndStream is compared with the size of the wave data: the stream
        // must end at the very byte where the file's data ends.
        EXPECT_EQ(ended.first().at(1).toLongLong(), wave.dataBytes);
        ASSERT_TRUE(waitForIdle());

        // Speaking again goes to the device, in the selected format, and leaves the file alone.
        const auto device = std::dynamic_pointer_cast<platform::SpMMAudioOut>(voice()->AudioOutputStream());
        ASSERT_TRUE(device);
        EXPECT_EQ(device->Format().Type(), c.type);
        // Taken before Speak, so that speech still going to the file would show as growth.
        const qint64 saved = QFileInfo(path).size();
        click("SpeakBtn");
        ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
        EXPECT_EQ(QFileInfo(path).size(), saved);
    }
    // The log runs on over both cases: one line for each save and none for the Speak clicks.
    EXPECT_EQ(logLines(), QStringList({ "Save to .wav file", "Save to .wav file" }));
    const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.first().kind, CommonDialog::Kind::Save);
    EXPECT_EQ(requests.first().title, QStringLiteral("保存文件"));
    EXPECT_EQ(requests.first().selectedFilter, QStringLiteral("Wave Files (*.wav) (*.wav)"));
    EXPECT_EQ(requests.first().flags, 0x8802u);
}

// Cancel in the progress dialog ends the speech and closes the file: the file is a valid wave
// file holding a small part of the text, the log says the save was cancelled, no box appears, and
// speech goes to the device again.
TEST_F(ReaderFiles, CancelledSaveKeepsAValidShorterFileAndSpeaksToTheDeviceAgain)
{
    useFastEnglishVoice();
    const QString sentence
        = QStringLiteral("The reader writes every sentence of this text to the wave file. ");
    Maintxt()->setPlainText(sentence);
    const QString one = folder.filePath(QStringLiteral("one.wav"));
    // One sentence is saved in full first; its frame count is the measure for how much of the long
    // text was written.
    ASSERT_EQ(saveTo(one), QStringList { QStringLiteral("提示|文件保存成功!") });
    // Minutes of speech: the save is far from its end when Cancel is clicked.
    constexpr int Sentences = 1000;
    Maintxt()->setPlainText(sentence.repeated(Sentences));
    const qsizetype linesBefore = logLines().size();

    // A person clicks Cancel once the progress dialog shows.
    bool clicked = false;
    // The click on the save menu does not return until the save ends, so nothing after it could
    // press Cancel. The timer fires from the event loop that runs during the save.
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto *dialog = window->findChild<QProgressDialog *>();
        // The timer ticks every 10 ms, both before the dialog exists and after the click, so early
        // ticks are skipped and Cancel is pressed once.
        if (!dialog || !dialog->isVisible() || clicked)
            return;
        clicked = true;
        EXPECT_TRUE(dialog->labelText().startsWith(QStringLiteral("已写入 ")))
            << dialog->labelText().toStdString();
        QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
    });
    // Must run before saveTo, which blocks until the save is finished or cancelled.
    person.start(10);
    const QString cancelled = folder.filePath(QStringLiteral("cancelled.wav"));
    EXPECT_TRUE(saveTo(cancelled).isEmpty()) << "neither the success box nor a failure";
    ASSERT_TRUE(clicked) << "the dialog did not show";
    // Lines from before are cut off because the one-sentence save has logged its own line.
    EXPECT_EQ(logLines().mid(linesBefore),
        QStringList({ QStringLiteral("Save to .wav file"), QStringLiteral("Save to .wav file cancelled") }));
    EXPECT_TRUE(waitForIdle());

    const WaveFile part = WaveFile::read(cancelled);
    EXPECT_TRUE(part.riff);
    EXPECT_GT(part.frames, 0);
    // The limit is the length of 500 of the 1000 sentences. It is generous on purpose: how much
    // gets written before the click depends on the machine.
    EXPECT_LT(part.frames, WaveFile::read(one).frames * Sentences / 2) << "the speech went on after Cancel";
    const qint64 size = QFileInfo(cancelled).size();
    QFile file(cancelled);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A RIFF file starts with a four-byte tag and then a little-endian 32-bit size that leaves out
    // these first 8 bytes. The read takes 8 bytes, and + 4 steps over the tag.
    EXPECT_EQ(qFromLittleEndian<quint32>(file.read(8).constData() + 4), size - 8)
        << "the header counts what was written";

    ASSERT_TRUE(std::dynamic_pointer_cast<platform::SpMMAudioOut>(voice()->AudioOutputStream()));
    QSignalSpy ended(voice(), &SpVoice::EndStream);
    Maintxt()->setPlainText(QStringLiteral("one"));
    click("SpeakBtn");
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // If the voice still held the file, the word just spoken would have made it longer.
    EXPECT_EQ(QFileInfo(cancelled).size(), size) << "the file is closed";
}

TEST_F(ReaderFiles, SavingTwiceToOneNameAsksThenReplaces)
{
    useFastEnglishVoice();
    const QString path = folder.filePath(QStringLiteral("twice.wav"));
    Maintxt()->setPlainText(QStringLiteral("one two three four five six"));
    saveTo(path);
    const qint64 first = QFileInfo(path).size();
    ASSERT_TRUE(waitForIdle());

    // A much shorter text, so a file that was appended to, or overwritten without being cut, could
    // not end up smaller than the first.
    Maintxt()->setPlainText(QStringLiteral("one"));
    QStringList boxes;
    platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &request) {
        boxes << request.text;
        // The overwrite question is the box with a Yes button and gets Yes; the success box after
        // it gets Ok. saveTo is not used for this second save because it expects Ok boxes alone.
        return request.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    answer(path);
    click("menuFileSaveToWave");
    ASSERT_EQ(boxes.size(), 2);
    // The question names the file without its folder.
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("twice.wav"))) << boxes.first().toStdString();
    EXPECT_EQ(boxes.last(), QStringLiteral("文件保存成功!"));
    EXPECT_LT(QFileInfo(path).size(), first);
    EXPECT_TRUE(WaveFile::read(path).riff);
}

TEST_F(ReaderFiles, FailedSaveLogsReturnsToTheDeviceAndKeepsWhatWasWritten)
{
    struct Case
    {
        const char *name;
        bool fileName; // speak with the file-name flag and a missing file: fails after the switch
        rlim_t fileSizeLimit; // writes past it fail as on a full disk; 0: no limit
        qsizetype linesAdded;
        bool fileKept;
    };
    // The order matters: the first case expects no partial.wav, and the other two leave one
    // behind. When the file cannot be created the error is the only line logged; the later
    // failures have one more line before it.
    const Case cases[] = {
        { "file cannot be created", false, 0, 1, false },
        { "speaking fails", true, 0, 2, true },
        { "writing fails", false, 32 * 1024, 2, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype linesBefore = logLines().size();
        get<QCheckBox>("chkSpFlagIsFilename")->setChecked(c.fileName);
        // The missing file's name is also a text of a few seconds, more than the limit holds.
        Maintxt()->setPlainText(folder.filePath(QStringLiteral("missing.txt")));
        // A folder's name cannot be created as a file; the overwrite question is answered yes.
        const QString target
            = c.fileName || c.fileSizeLimit ? folder.filePath(QStringLiteral("partial.wav")) : folder.path();
        // Removes the partial.wav of the case before, so that the check for a kept file speaks of
        // this case alone. For the first case the target is the folder, which is not a file and
        // stays.
        QFile::remove(target);
        QStringList failures;
        platform::setMessageBoxAnswerer([&failures](const platform::MessageBoxRequest &request) {
            EXPECT_NE(request.text, QStringLiteral("文件保存成功!"));
            // Keeps just the failure boxes. The overwrite question has other buttons, so it is
            // answered with Yes but not counted.
            if (request.icon == QMessageBox::Warning && request.buttons == QMessageBox::Ok)
                failures << request.text;
            return QMessageBox::Yes;
        });
        answer(target);
        {
            // The optional is empty when the case has no limit. The inner block ends its life
            // right after the click, so the limit covers the save and not the checks that follow.
            std::optional<FileSizeLimit> full;
            if (c.fileSizeLimit)
                full.emplace(c.fileSizeLimit);
            click("menuFileSaveToWave");
        }

        const QStringList added = logLines().mid(linesBefore);
        ASSERT_FALSE(added.isEmpty());
        EXPECT_TRUE(added.last().startsWith(QStringLiteral("Save to Wave file Error: ")))
            << added.last().toStdString();
        // The line must be longer than its prefix: an error without a reason is a failure too.
        EXPECT_GT(added.last().size(), QStringLiteral("Save to Wave file Error: ").size());
        if (c.fileSizeLimit) {
            EXPECT_TRUE(added.last().endsWith(QStringLiteral("Writing the wave file failed: File too large")))
                << added.last().toStdString();
        }
        EXPECT_EQ(added.size(), c.linesAdded) << added.join(u'|').toStdString();
        // Exactly one failure box, with the same reason as the log line.
        EXPECT_EQ(failures,
            QStringList { QStringLiteral("保存声音文件失败。\n")
                + added.last().mid(QStringLiteral("Save to Wave file Error: ").size()) });
        const auto device = std::dynamic_pointer_cast<platform::SpMMAudioOut>(voice()->AudioOutputStream());
        ASSERT_TRUE(device);
        // No format is picked in this test, so the device must be back in the one it had at the
        // start, not merely be the output again.
        EXPECT_EQ(device->Format().Type(), 22);
        EXPECT_EQ(QFileInfo::exists(folder.filePath(QStringLiteral("partial.wav"))), c.fileKept);
    }
}

TEST_F(ReaderFiles, SpeakWavePlaysTheFileAndSpeakPlaysItAgain)
{
    useFastEnglishVoice();
    const QString wave = folder.filePath(QStringLiteral("spoken.wav"));
    Maintxt()->setPlainText(QStringLiteral("hello"));
    saveTo(wave);
    ASSERT_TRUE(waitForIdle());
    const qsizetype bytes = WaveFile::read(wave).dataBytes;
    // With an empty file the later comparisons of byte counts would hold for silence as well.
    ASSERT_GT(bytes, 0);

    QSignalSpy ended(voice(), &SpVoice::EndStream);
    answer(wave);
    click("menuFileSpeakWave");
    // The path itself becomes the text, and the file-name flag makes Speak take it as a file. That
    // is why a plain click on Speak further down plays the file again. The flags become 11 + 4 =
    // 15.
    EXPECT_EQ(Maintxt()->toPlainText(), wave);
    EXPECT_TRUE(get<QCheckBox>("chkSpFlagIsFilename")->isChecked());
    EXPECT_EQ(window->SpeakFlags(), 15u);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // The device plays the file's samples, in the same format they were saved in.
    EXPECT_EQ(ended.last().at(1).toLongLong(), bytes);

    ASSERT_TRUE(waitForIdle());
    click("SpeakBtn");
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
    EXPECT_EQ(ended.last().at(1).toLongLong(), bytes);
    EXPECT_EQ(logLines(), QStringList({ "Save to .wav file", "Speak .wav file" }));
    ASSERT_TRUE(waitForIdle());

    // Once the user changes the text, it is text again: the file-name flag goes, as an uncheck
    // would take it, and typed text is spoken and saved as text.
    Maintxt()->setSelection(Maintxt()->textLength(), Maintxt()->textLength());
    // Appends to the path as typing would, through an edit at the caret rather than a new text.
    Maintxt()->insertPlainText(QStringLiteral("x"));
    EXPECT_FALSE(get<QCheckBox>("chkSpFlagIsFilename")->isChecked());
    EXPECT_EQ(window->SpeakFlags(), 11u);
    Maintxt()->setPlainText(QStringLiteral("hello again"));
    const QString typed = folder.filePath(QStringLiteral("typed.wav"));
    EXPECT_EQ(saveTo(typed), QStringList { QStringLiteral("提示|文件保存成功!") });
    // The new text is longer than "hello", so half of that file's size is a loose lower bound that
    // still rules out a header without sound.
    EXPECT_GT(WaveFile::read(typed).dataBytes, bytes / 2) << "speech, not an empty file";

    const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
    // The three are the first save, the wave file to play and the last save, which is why index 1
    // is the Open dialog. Speak asks for nothing.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1].kind, CommonDialog::Kind::Open);
    EXPECT_EQ(requests[1].title, QStringLiteral("打开文件"));
    EXPECT_EQ(requests[1].flags, 0x1800u);
}

} // namespace

namespace {

// Waiting for the file behind paused speech would freeze the window for good.
TEST_F(ReaderFiles, SavingWhilePausedIsRefused)
{
    useFastEnglishVoice();
    // 200 words, so the speech is still far from its end when Pause is clicked.
    Maintxt()->setPlainText(QString(QStringLiteral("one two three four five. ")).repeated(40));
    // Run with and without the purge flag: the refusal must not depend on whether a new Speak
    // would drop the speech that is waiting.
    for (const bool purge : { true, false }) {
        SCOPED_TRACE(purge);
        get<QCheckBox>("chkSpFlagPurgeBeforeSpeak")->setChecked(purge);
        ASSERT_TRUE(speakAndWaitForStart());
        click("PauseBtn");
        // Counted after the click, because Pause logs a line of its own.
        const qsizetype linesBefore = logLines().size();
        // Emptied here so that the check after the save sees the requests of this save alone.
        CommonDialog::takeRequests();
        EXPECT_EQ(saveTo(folder.filePath(QStringLiteral("paused.wav"))),
            QStringList {
                QStringLiteral("提示|朗读已暂停，无法保存为声音文件：请先继续或停止朗读。\nThe speech is "
                               "paused; resume or stop it before saving to a file.") });
        EXPECT_TRUE(CommonDialog::takeRequests().isEmpty()) << "no dialog is shown";
        // The unused answer names no existing file, so the open dialog takes it as a cancel.
        click("menuFileOpenText");
        // One line for both clicks: the refused save logs its error and the cancelled open logs
        // nothing.
        ASSERT_EQ(logLines().size(), linesBefore + 1);
        EXPECT_TRUE(
            logLines().last().startsWith(QStringLiteral("Save to Wave file Error: The speech is paused")));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("paused.wav"))));
        // The refusal leaves the speech as it was; it neither resumes nor stops it.
        EXPECT_TRUE(window->Paused());
        click("StopBtn");
        // Ends the paused speech fully, so the second round starts with a silent voice.
        ASSERT_TRUE(voice()->WaitUntilDone(10000));
    }
}

} // namespace
