// Loads the reader window from wherever this program was copied to, types each argument into
// the translation panel and prints the word and the meaning shown, one line each.
#include "ChildReports.h"
#include "Main.h"
#include "ReaderSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    reader::Main window;
    if (!window.Load())
        return 2;
    for (const QString &word : QCoreApplication::arguments().mid(1)) {
        control<QLineEdit>(window, "Text2")->setText(word);
        const QString meaning = control<QPlainTextEdit>(window, "Text3")->toPlainText();
        reportToParent(word.toUtf8().constData(), meaning);
    }
    reportToParent("LOG", control<QPlainTextEdit>(window, "DebugTxtBox")->toPlainText());
    return 0;
}
