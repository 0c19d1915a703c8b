// Logs two control failures from wherever this program was copied to and reports the error
// boxes it showed, so that a test sees the log land in a program folder of its own.
#include "ChildReports.h"

#include <ErrorLog.h>
#include <MessageBox.h>
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Read"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0"));
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest &box) {
        reportToParent("BOX_TITLE", box.title);
        reportToParent("BOX_ICON", QString::number(int(box.icon)));
        reportToParent("BOX_TEXT", box.text);
        return QMessageBox::Ok;
    });
    controls::LogError(true, QStringLiteral("9"), QStringLiteral("Subscript out of range"),
        QStringLiteral("vxForms"), QStringLiteral("DrawCaptionBtns"));
    controls::LogError(false, QStringLiteral("7"), QStringLiteral("Out of memory"), QStringLiteral("vxForms"),
        QStringLiteral("Refresh"));
    return 0;
}
