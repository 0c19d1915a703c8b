// The updater in a program folder of the test's choosing (the folder this program was copied
// to), reporting on stdout what a person would see.
//   update_child check            clicks 检查更新 and answers 是; reports the status line
//   update_child start            opens the window and ends
//   update_child run              shows the window as Update does, reports its X window id
//                                 and where its check button, 退出 and the frame's close button
//                                 are in it, and runs until the window closes
//   update_child kill-at STEP URL replaces the folder's Read with URL and kills itself with
//                                 SIGKILL at STEP: opened, downloading, downloaded or replaced
#include <BindStatusCallback.h>
#include <Form1.h>
#include <Internet.h>
#include <MessageBox.h>
#include <ProgramFolder.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <SignedReplacement.h>
#include <TitleBar.h>
#include <UpdateSettings.h>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vxForms.h>

namespace {

void report(const char *key, QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::printf("%s\t%s\n", key, value.toUtf8().constData());
    std::fflush(stdout);
}

void killAt(const QString &step, const QString &wanted)
{
    if (step == wanted)
        std::raise(SIGKILL);
}

struct KillWhileDownloading : platform::IBindStatusCallback
{
    QString step;
    void OnStartBinding() override { }
    void OnProgress(qint64 done, qint64, platform::BindStatus, const QString &) override
    {
        if (done > 0)
            killAt(step, QStringLiteral("downloading"));
    }
    void OnStopBinding(const QString &) override { }
};

int replaceAndKill(const QString &step, const QString &url)
{
    const updater::UpdateSettings settings = updater::readUpdateSettings(updater::updateSettingsFile());
    updater::SignedReplacement replacement(
        QDir(platform::programFolder()).filePath(QStringLiteral("Read")), settings.makerCertificate);
    QString error;
    if (!replacement.begin(&error))
        return 2;
    killAt(step, QStringLiteral("opened"));
    platform::Internet internet(settings.network);
    KillWhileDownloading callback;
    callback.step = step;
    if (!internet.URLDownloadToFile(url, *replacement.content(), &callback, &error))
        return 3;
    killAt(step, QStringLiteral("downloaded"));
    if (!replacement.finish(&error))
        return 4;
    killAt(step, QStringLiteral("replaced"));
    return 5;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("kill-at"))
        return replaceAndKill(arguments.value(1), arguments.value(2));

    updater::Form1 window;
    if (mode == QLatin1String("start"))
        return 0;
    if (mode == QLatin1String("run")) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 2;
        const auto *frame = window.findChild<controls::vxForms *>(QStringLiteral("vxForms1"));
        const auto place = [&](const char *key, const QWidget *widget, QPoint point) {
            const QPoint at = widget->mapTo(&window, point);
            report(key, QStringLiteral("%1 %2").arg(at.x()).arg(at.y()));
        };
        report("WINDOW", QString::number(window.winId()));
        for (const auto &[key, name] :
            { std::pair { "CHECK", "Update" }, std::pair { "EXIT", "vxbutton2" } }) {
            const auto *button = window.findChild<QWidget *>(QLatin1String(name));
            place(key, button, button->rect().center());
        }
        place("CLOSE", frame, frame->captionButtonRect(controls::CloseBtn).center());
        report("READY", {});
        return QApplication::exec();
    }
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest &box) {
        report("BOX", box.text);
        return box.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    window.show();
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("Update")), Qt::LeftButton);
    const auto *status = window.findChild<QLabel *>(QStringLiteral("Label1"));
    report("STATUS", status->text());
    report("REASON", status->toolTip());
    return 0;
}
