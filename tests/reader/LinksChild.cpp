// Loads the reader window from wherever this program was copied to, clicks each link named on
// the command line as a person would, and reports each message box and the log.
#include "ChildReports.h"
#include "LinkLabel.h"
#include "Main.h"
#include "ReaderSupport.h"

#include <MessageBox.h>
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest &request) {
        reportToParent("BOX", request.title + QLatin1Char('|') + request.text);
        return QMessageBox::Ok;
    });
    reader::Main window;
    if (!window.Load())
        return 2;
    for (const QString &name : QCoreApplication::arguments().mid(1)) {
        QTest::mouseClick(control<reader::LinkLabel>(window, name.toLatin1().constData()), Qt::LeftButton);
        reportToParent("CLICKED", name);
    }
    reportToParent("LOG", control<QPlainTextEdit>(window, "DebugTxtBox")->toPlainText());
    return 0;
}
