// Runs the Read program with every message box answered by OK, and reports on stdout what a
// person would have seen: each box, and the window's state once it is shown.
#include "ChildReports.h"
#include "Main.h"
#include "ReadProgram.h"
#include "ReaderSupport.h"
#include "SpVoice.h"
#include "standins/VxButton.h"
#include "standins/XPCombo.h"

#include <MessageBox.h>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

namespace {

void report(const char *key, const QString &value)
{
    reportToParent(key, value);
}

// With a second output, choosing it applies the selected format to it.
void reportOutputSwitch(const reader::Main &window)
{
    auto *outputs = control<reader::XPCombo>(window, "AudioOutputCB");
    if (outputs->ListCount() < 2)
        return;
    auto *formats = control<QComboBox>(window, "FormatCB");
    formats->setCurrentIndex(formats->findText(QStringLiteral("SAFT8kHz16BitStereo")));
    outputs->setListIndex(1);
    report("SWITCHED_OUTPUT", window.Voice()->AudioOutput().GetDescription(0));
    report("SWITCHED_FORMAT", QString::number(window.Voice()->AudioOutputStream()->Format().Type()));
}

// The shown window's output list and log, then whether a short text is spoken through to its end.
void reportShownWindow()
{
    const reader::Main *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<reader::Main *>(widget); main && main->isVisible())
            window = main;
    if (!window) {
        report("SHOWN", QStringLiteral("none"));
        QApplication::exit(3);
        return;
    }
    report("SHOWN", window->objectName());
    const auto *outputs = control<reader::XPCombo>(*window, "AudioOutputCB");
    for (int i = 0; i < outputs->ListCount(); ++i)
        report("OUTPUT", outputs->List(i));
    report("OUTPUTS_ENABLED", outputs->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
    report("CURRENT_OUTPUT", window->Voice()->AudioOutput().GetDescription(0));
    reportOutputSwitch(*window);

    control<QPlainTextEdit>(*window, "Maintxt")->setPlainText(QStringLiteral("one two"));
    QSignalSpy started(window->Voice(), &platform::SpVoice::StartStream);
    QSignalSpy ended(window->Voice(), &platform::SpVoice::EndStream);
    control<reader::VxButton>(*window, "SpeakBtn")->click();
    const bool spoken
        = waitUntil([&] { return ended.count() == 1; }) && started.count() == 1 && !window->Speaking();
    report("SPOKEN", spoken ? QStringLiteral("1") : QStringLiteral("0"));
    report("LOG", control<QPlainTextEdit>(*window, "DebugTxtBox")->toPlainText());
    QApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest &request) {
        report("BOX_TITLE", request.title);
        report("BOX_TEXT", request.text);
        report("BOX_BUTTONS", QString::number(int(request.buttons)));
        return QMessageBox::Ok;
    });
    QTimer::singleShot(0, &reportShownWindow);
    return reader::runRead();
}
