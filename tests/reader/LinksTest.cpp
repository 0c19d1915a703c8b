/*
 * Clicks the reader window's links and checks what each one sets off. Links to dialogs and web
 * pages are clicked on a window inside the test process, with dialog answers queued beforehand and
 * web addresses caught by a URL handler. Links that start programs are clicked in a child process
 * copied into a temporary folder, which reports its message boxes and log on standard output,
 * while the started scripts leave files there as proof that they ran. The installation script is
 * also run directly on made-up voice data. Dialog answers, URL handlers and environment variables
 * belong to the whole process, so they must be set before the click that uses them.
 */
#include "ChildReports.h"
#include "ReaderWindow.h"

#include <CommonDialog.h>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::CommonDialog;

class Links : public ReaderWindow
{
protected:
    // Finds the link by its object name as a plain QLabel and clicks it with the left button, as a
    // user would.
    void clickLink(const char *name) const { QTest::mouseClick(get<QLabel>(name), Qt::LeftButton); }
};

// Cancels, accepts, then cancels again. The second cancel matters: it must keep the colour just
// chosen, not return to the one the box began with.
TEST_F(Links, TextColourComesFromTheColourDialogAndCancelKeepsIt)
{
    const QColor before = Maintxt()->palette().color(QPalette::Text);
    CommonDialog::setNextAnswer({ .accepted = false });
    clickLink("SfontColor");
    EXPECT_EQ(Maintxt()->palette().color(QPalette::Text), before);

    CommonDialog::setNextAnswer({ .accepted = true, .color = QColor(0x20, 0x80, 0x40) });
    clickLink("SfontColor");
    EXPECT_EQ(Maintxt()->palette().color(QPalette::Text), QColor(0x20, 0x80, 0x40));
    CommonDialog::setNextAnswer({ .accepted = false });
    clickLink("SfontColor");
    EXPECT_EQ(Maintxt()->palette().color(QPalette::Text), QColor(0x20, 0x80, 0x40));

    // Taking the requests also proves that each of the three clicks really asked for a colour;
    // otherwise a dead link would pass both cancel checks.
    const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
    ASSERT_EQ(requests.size(), 3);
    for (const CommonDialog::Request &request : requests)
        EXPECT_EQ(request.kind, CommonDialog::Kind::Color);
}

// The chosen font differs from the box's in family and underline as well as size, bold and italic,
// so the checks show which parts are taken over and which are dropped.
TEST_F(Links, FontDialogSetsSizeBoldAndItalicButKeepsTheFace)
{
    const QString face = Maintxt()->font().family();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(20);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    CommonDialog::setNextAnswer({ .accepted = true, .font = chosen });
    clickLink("SfontSize");

    const QFont font = Maintxt()->font();
    EXPECT_EQ(font.family(), face);
    EXPECT_EQ(font.pointSize(), 20);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());
    const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, CommonDialog::Kind::Font);
    // Compared as a whole value, so an additional flag would fail as well as a missing one.
    EXPECT_EQ(requests[0].flags, quint32(CommonDialog::CFScreenFonts));

    // Plain again at 9 points; then a cancel, also after a file dialog of the window, changes nothing.
    chosen = Maintxt()->font();
    chosen.setPointSize(9);
    chosen.setBold(false);
    chosen.setItalic(false);
    CommonDialog::setNextAnswer({ .accepted = true, .font = chosen });
    clickLink("SfontSize");
    EXPECT_FALSE(Maintxt()->font().bold());
    EXPECT_FALSE(Maintxt()->font().italic());
    EXPECT_EQ(Maintxt()->font().pointSize(), 9);

    // The cancelled file dialog comes between two font dialogs to show that neither cancel
    // disturbs the font or the text.
    const QString text = Maintxt()->toPlainText();
    CommonDialog::setNextAnswer({ .accepted = false });
    click("menuFileOpenText");
    CommonDialog::setNextAnswer({ .accepted = false });
    clickLink("SfontSize");
    // Whole fonts can be compared here because chosen was copied from the box's own font, so
    // family and underline already agree. With the first choice this comparison would fail.
    EXPECT_EQ(Maintxt()->font(), chosen);
    EXPECT_EQ(Maintxt()->toPlainText(), text);
    CommonDialog::takeRequests();
}

// Takes the addresses the desktop would have shown in the browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    // Registers this object for both web schemes, so QDesktopServices::openUrl calls open() here
    // instead of starting a browser. Qt finds the method by the name given as text, so renaming it
    // means changing this string too.
    Browser()
    {
        for (const char *scheme : { "http", "https" })
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Handlers are registered for the whole process; taking them back restores the desktop's own
    // handling for whatever runs later.
    ~Browser() override
    {
        for (const char *scheme : { "http", "https" })
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Addresses in the order they were opened. The web link test clears the list before each case
    // and compares it whole, so both order and count matter.
    QStringList opened;

public Q_SLOTS:
    // Must remain a slot that takes a QUrl, because Qt invokes it by name through the meta-object.
    void open(const QUrl &address) { opened.append(address.toString()); }
};

TEST_F(Links, WebLinksOpenTheMakersPagesOnTheServerTheUpdaterUses)
{
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("Update.ini"));
    // Each case pairs the settings text with the server expected from it: one without a closing
    // slash, one with it, an ftp server that is turned down in favour of the default, and a null
    // text for no settings file at all, which gives the default too.
    const std::pair<const char *, const char *> cases[] = {
        { "[Update]\nServer=https://updates.example.com/speakdesk\n",
            "https://updates.example.com/speakdesk" },
        { "[Update]\nServer=http://example.org/\nCertificate=none.pem\n", "http://example.org/" },
        { "[Update]\nServer=ftp://example.org/\n", "http://www.vocalio.cn/" },
        { nullptr, "http://www.vocalio.cn/" },
    };
    Browser browser;
    // Set once for all cases. The file behind this path changes while the window stays the same,
    // so the links must read the settings when clicked, not when the window loads.
    qputenv("SPEAKDESK_UPDATE_SETTINGS", settings.toLocal8Bit());
    for (const auto &[text, server] : cases) {
        SCOPED_TRACE(text ? text : "no settings file");
        // Removes the previous case's file; otherwise the null case would still find the ftp
        // settings.
        QFile::remove(settings);
        if (text) {
            // The inner block closes the file at its end, so the text is on disk before the links
            // are clicked.
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        browser.opened.clear();
        for (const char *link : { "Label11", "Label15", "Label9" })
            clickLink(link);
        const QString base = QString::fromLatin1(server);
        // Joins with exactly one slash: a server ending in "speakdesk" gives
        // "speakdesk/DownLoad/", and one that already ends in a slash gets no second. Label15 is
        // expected to open the server's address exactly as configured, without an added slash.
        const QString folderBase = base.endsWith(u'/') ? base : base + u'/';
        EXPECT_EQ(browser.opened,
            QStringList({ folderBase + QStringLiteral("DownLoad/TTS.msi"), base,
                folderBase + QStringLiteral("DownLoad/") }));
    }
    qunsetenv("SPEAKDESK_UPDATE_SETTINGS");
    EXPECT_TRUE(logLines().filter(QStringLiteral("Error")).isEmpty());
}

// The links that start programs look in the window's program folder, so these runs copy a small
// program holding the window into a folder of their own, beside an updater and a script that
// say that they ran.
class ProgramFolderLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir built(QCoreApplication::applicationDirPath());
        // A copy, not a link to the built program, so that the child's own program folder is the
        // temporary one where the tests place Update and Run.bat.
        ASSERT_TRUE(
            QFile::copy(built.filePath(QStringLiteral("reader_links_child")), path("reader_links_child")));
        QFile::setPermissions(path("reader_links_child"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // Permissions are set last, since some callers ask for a file that its owner cannot write. The
    // file is closed before that because Linux refuses to execute a file still open for writing.
    // For the same reason a test can write each read-only name only once.
    void write(const char *name, const QByteArray &text, QFileDevice::Permissions permissions) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(permissions);
    }

    // Runs the child to its end with the links clicked in the given order, and returns what it
    // reported. Programs started by the links may outlive it; callers wait for their files
    // separately.
    ChildReports clickLinks(const QStringList &links) const
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("SPEAKDESK_COMPONENT_REGISTRY"), path("components.json"));
        child.setProcessEnvironment(environment);
        child.start(path("reader_links_child"), links);
        EXPECT_TRUE(child.waitForFinished(60000));
        // The child exits with 2 when its window fails to load, so a failure here means that no
        // link was clicked.
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        return ChildReports::parse(child.readAllStandardOutput());
    }

    QTemporaryDir folder;
};

TEST_F(ProgramFolderLinks, CheckForUpdatesStartsUpdateWithoutWaitingForIt)
{
    // The updater stays until the test opens the gate, long after the window has gone.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("gate")).constData(), 0600), 0);
    // The script writes its argument count to "started", then blocks in cat until someone opens
    // and closes the gate for writing, and only then creates "done". The timeout ends it after a
    // minute if the test never gets that far.
    write("Update", "#!/bin/sh\necho \"$#\" > started\ntimeout 60 cat gate > /dev/null\necho done > done\n",
        QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    const ChildReports reports = clickLinks({ QStringLiteral("Label14") });
    EXPECT_FALSE(reports.contains("BOX"));
    EXPECT_EQ(reports.value("CLICKED"), QStringLiteral("Label14"));
    // The child has ended by now, but the updater runs on its own and may write its file a little
    // later.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("started")); }));
    // Nobody has opened the gate yet, so the updater is still waiting although the window's
    // process is gone: the link did not wait for it.
    EXPECT_FALSE(QFile::exists(path("done")));
    QFile started(path("started"));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll(), "0\n") << "no arguments";

    int gate = -1;
    ASSERT_TRUE(waitUntil([&] {
        // Opening a FIFO for writing without blocking fails until a reader has it open, so this is
        // retried until cat is there. A blocking open would hang the test if the script had died.
        // Closing the descriptor then gives cat its end of file.
        gate = ::open(QFile::encodeName(path("gate")).constData(), O_WRONLY | O_NONBLOCK);
        return gate >= 0;
    }));
    ::close(gate);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(path("done")); }));
}

TEST_F(ProgramFolderLinks, EngineInstallationRunsRunBatThroughTheShellInTheProgramFolder)
{
    // Not executable: the shell runs it.
    write("Run.bat", "printf '%s\\n' \"$0\" \"$PWD\" > ran.tmp\nmv ran.tmp ran\n",
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ChildReports reports = clickLinks({ QStringLiteral("Label17") });
    EXPECT_FALSE(reports.contains("BOX"));
    // The script writes to ran.tmp and renames it, so once "ran" exists both of its lines are
    // complete.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("ran")); }));
    QFile ran(path("ran"));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    // The first line is $0, the script's full path as it was passed to the shell; the second is
    // the working directory, compared with symbolic links resolved.
    EXPECT_EQ(QString::fromLocal8Bit(ran.readAll()),
        path("Run.bat") + u'\n' + QDir(folder.path()).canonicalPath() + u'\n');
}

TEST_F(ProgramFolderLinks, MissingUpdaterOrScriptIsToldAndLogged)
{
    // Two different failures: Update exists but may not be executed, while Run.bat is not there at
    // all.
    write("Update", "not a program\n", QFileDevice::ReadOwner);
    const ChildReports reports = clickLinks({ QStringLiteral("Label17"), QStringLiteral("Label14") });
    // Boxes come in click order, the script's first and the updater's second, each as title, a
    // bar, then text.
    const QStringList boxes = reports.values("BOX");
    ASSERT_EQ(boxes.size(), 2);
    // The user reads Chinese only; the log keeps the system's words.
    EXPECT_EQ(boxes[0],
        QStringLiteral("提示|无法运行引擎安装脚本。\n找不到引擎安装脚本“%1”。").arg(path("Run.bat")));
    EXPECT_EQ(
        boxes[1], QStringLiteral("提示|无法检查更新。\n系统无法启动更新程序“%1”。").arg(path("Update")));
    const QString log = reports.value("LOG");
    EXPECT_TRUE(
        log.contains(QStringLiteral("Engine installation Error: There is no engine installation script")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Check for updates Error: Cannot start \"%1\"").arg(path("Update"))))
        << log.toStdString();
}

// The shipped Run.bat, run by hand with no desktop, on engine data of its own.
TEST(RunBat, ListsTheEngineVoicesAndHowToAddMore)
{
    QTemporaryDir data;
    const QDir folder(data.path());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("espeak-ng-data/lang/sit")));
    // The voice files lie at different depths below lang, so subfolders must be searched. The
    // first has two language lines, of which only cmn is expected in the list; the second has a
    // comment after its name that must be dropped.
    const std::pair<const char *, const char *> files[] = {
        { "espeak-ng-data/phontab", "" },
        { "espeak-ng-data/lang/sit/cmn", "name Chinese (Mandarin)\nlanguage cmn\nlanguage zh\n" },
        { "espeak-ng-data/lang/xx", "name Example // a comment\nlanguage xx-yy\n" },
    };
    for (const auto &[name, text] : files) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // ESPEAK_DATA_PATH names the folder that holds espeak-ng-data, not that folder itself. Both
    // display variables are removed, and the report is read from standard output. An exit code of
    // 0 is expected even when no voice data is found.
    const auto run = [](const QString &dataPath) {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), dataPath);
        script.setProcessEnvironment(environment);
        script.start(
            QStringLiteral("/bin/sh"), { QDir(QCoreApplication::applicationDirPath()).filePath("Run.bat") });
        EXPECT_TRUE(script.waitForFinished(30000));
        EXPECT_EQ(script.exitCode(), 0);
        return QString::fromUtf8(script.readAllStandardOutput());
    };

    const QString report = run(data.path());
    EXPECT_TRUE(report.contains(QStringLiteral("已安装的语音（2 种"))) << report.toStdString();
    // The newlines at both ends tie the two lines together: cmn comes directly before xx-yy, with
    // the names aligned in one column.
    EXPECT_TRUE(report.contains(
        QStringLiteral("\n  cmn              Chinese (Mandarin)\n  xx-yy            Example\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("sudo apt-get install espeak-ng-data")));

    // This folder is never created, so the script has to explain that the data is missing instead
    // of listing voices.
    const QString missing = run(folder.filePath(QStringLiteral("nothing")));
    EXPECT_TRUE(missing.contains(QStringLiteral("找不到 espeak-ng 的语音数据"))) << missing.toStdString();
}

} // namespace

#include "LinksTest.moc"
