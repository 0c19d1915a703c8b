/*
 * Wires the window's link labels to their actions and runs them. Two links change the text box's
 * look and ask for a save; the others open a web page or start a file from the program folder.
 * Page links pass through openMakerPage and file links through startProgramFile, and both hand
 * their failures to failedLink, which writes the log before showing the message.
 */
#include "LinkLabel.h"
#include "MainPrivate.h"
#include "Maker.h"

#include <CommonDialog.h>
#include <ProgramFolder.h>
#include <QDir>
#include <QFileInfo>
#include <Shell.h>
#include <textbox/TextBox.h>

namespace reader {

namespace {

QString programFile(const QString &name)
{
    return QDir(platform::programFolder()).filePath(name);
}

} // namespace

void Main::Private::connectLinks()
{
    // Each row pairs a label's object name with the member to run. The name must match the one the
    // child was created with, because findChild looks it up at run time and returns null when
    // nothing matches.
    const std::pair<const char *, void (Private::*)()> links[] = {
        { "SfontColor", &Private::SfontColor_Click },
        { "SfontSize", &Private::SfontSize_Click },
        { "Label15", &Private::Label15_Click },
        { "Label17", &Private::Label17_Click },
        { "Label9", &Private::Label9_Click },
        { "Label11", &Private::Label11_Click },
        { "Label14", &Private::Label14_Click },
    };
    // The member pointer is captured by value, since the table is gone once this function returns.
    for (const auto &[name, click] : links)
        QObject::connect(q->findChild<LinkLabel *>(QLatin1String(name)), &LinkLabel::Click, q,
            [this, click] { (this->*click)(); });
}

void Main::Private::SfontColor_Click()
{
    CommonDialog1->Color = Maintxt->palette().color(QPalette::Text);
    // A false result leaves the colour as it was and saves nothing.
    if (!CommonDialog1->ShowColor())
        return;
    QPalette colours = Maintxt->palette();
    colours.setColor(QPalette::Text, CommonDialog1->Color);
    Maintxt->setPalette(colours);
    // applySettings connects no signal for the box's palette or font, so the save has to be asked
    // for here.
    settingsChanged();
}

// Size, bold and italic only: the text box keeps its face.
void Main::Private::SfontSize_Click()
{
    CommonDialog1->Flags = platform::CommonDialog::CFScreenFonts;
    CommonDialog1->Font = Maintxt->font();
    if (!CommonDialog1->ShowFont())
        return;
    const QFont &chosen = CommonDialog1->Font;
    // Starts from the box's own font and copies three properties onto it, so a different family
    // picked in the dialog has no effect.
    QFont font = Maintxt->font();
    font.setPointSizeF(chosen.pointSizeF());
    font.setBold(chosen.bold());
    font.setItalic(chosen.italic());
    Maintxt->setFont(font);
    settingsChanged();
}

void Main::Private::openMakerPage(const QString &address)
{
    if (!platform::shellOpen(address))
        failedLink({ QStringLiteral("Open web page Error: "), QStringLiteral("无法打开网页。") },
            QStringLiteral("No program opens \"%1\".").arg(address),
            QStringLiteral("没有程序能打开“%1”。").arg(address));
}

void Main::Private::Label9_Click()
{
    // The maker's download folder, where the engines it offers are listed.
    openMakerPage(MakerPage(QStringLiteral("DownLoad/")));
}

void Main::Private::Label11_Click()
{
    openMakerPage(MakerPage(QStringLiteral("DownLoad/TTS.msi")));
}

void Main::Private::Label15_Click()
{
    openMakerPage(MakerServer());
}

void Main::Private::Label14_Click()
{
    // The start function is part of the link's data: this one uses startProgram, while the script
    // link uses startHiddenScript.
    startProgramFile({ QStringLiteral("Update"), platform::startProgram, QStringLiteral("updater"),
        QStringLiteral("更新程序"),
        { QStringLiteral("Check for updates Error: "), QStringLiteral("无法检查更新。") } });
}

void Main::Private::Label17_Click()
{
    startProgramFile({ QStringLiteral("Run.bat"), platform::startHiddenScript,
        QStringLiteral("engine installation script"), QStringLiteral("引擎安装脚本"),
        { QStringLiteral("Engine installation Error: "), QStringLiteral("无法运行引擎安装脚本。") } });
}

void Main::Private::startProgramFile(const ProgramFileLink &link)
{
    const QString file = programFile(link.name);
    // Checked before starting, so that a missing file gets its own message instead of the system's
    // start error.
    if (!QFileInfo::exists(file)) {
        failedLink(link.failure, QStringLiteral("There is no %1 \"%2\".").arg(link.logWhat, file),
            QStringLiteral("找不到%1“%2”。").arg(link.what, file));
        return;
    }
    // An empty string from the start function means success; otherwise its text goes to the log
    // and the user gets the Chinese sentence.
    if (const QString error = link.start(file); !error.isEmpty())
        failedLink(link.failure, error, QStringLiteral("系统无法启动%1“%2”。").arg(link.what, file));
}

void Main::Private::failedLink(const LinkFailure &failure, const QString &logReason, const QString &reason)
{
    log->AppendLog(failure.logPrefix, logReason);
    showFailure(failure.headline, reason);
}

} // namespace reader
