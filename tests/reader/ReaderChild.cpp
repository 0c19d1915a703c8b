// Runs the Read program with every message box answered by OK, and reports on stdout what a
// person would have seen: each box, and the window's state once it is shown.
#include "ChildReports.h"
#include "Main.h"
#include "ReadProgram.h"
#include "ReaderSupport.h"
#include "SpVoice.h"

#include <MessageBox.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <XPCombo.h>
#include <textbox/TextBox.h>
#include <vxbutton.h>

namespace {

void report(const char *key, const QString &value)
{
    reportToParent(key, value);
}

// A person's choice of an entry: the drop button opens the list, a click picks the entry.
bool pickEntry(controls::XPCombo &list, int index)
{
    auto *items = control<QComboBox>(list, "ItemList");
    QTest::mousePress(control<QWidget>(list, "DropButton"), Qt::LeftButton);
    QAbstractItemView *view = items->view();
    if (!waitUntil([view] { return view->isVisible(); }))
        return false;
    const QRect entry = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    return waitUntil([view] { return !view->isVisible(); });
}

// With a second output, choosing it applies the selected format to it; a person can then
// choose the first and the second again.
void reportOutputSwitch(const reader::Main &window)
{
    auto *outputs = control<controls::XPCombo>(window, "AudioOutputCB");
    if (outputs->ListCount() < 2)
        return;
    auto *formats = control<QComboBox>(window, "FormatCB");
    formats->setCurrentIndex(formats->findText(QStringLiteral("SAFT8kHz16BitStereo")));
    outputs->setListIndex(1);
    report("SWITCHED_OUTPUT", window.Voice()->AudioOutput().GetDescription(0));
    report("SWITCHED_OUTPUT_ID", window.Voice()->AudioOutput().Id());
    report("SWITCHED_FORMAT", QString::number(window.Voice()->AudioOutputStream()->Format().Type()));
    for (const int entry : { 0, 1 }) {
        const bool picked = pickEntry(*outputs, entry);
        report(
            "PICKED_OUTPUT_ID", picked ? window.Voice()->AudioOutput().Id() : QStringLiteral("not picked"));
    }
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
    const auto *outputs = control<controls::XPCombo>(*window, "AudioOutputCB");
    for (int i = 0; i < outputs->ListCount(); ++i)
        report("OUTPUT", outputs->GetItem(i));
    // Greyed or not, as a person sees it; the list's Enabled flag stays off unless set.
    const bool greyed = !control<QLineEdit>(*outputs, "TextField")->isEnabled();
    report("OUTPUTS_ENABLED", greyed ? QStringLiteral("0") : QStringLiteral("1"));
    report("CURRENT_OUTPUT", window->Voice()->AudioOutput().GetDescription(0));
    report("CURRENT_OUTPUT_ID", window->Voice()->AudioOutput().Id());
    reportOutputSwitch(*window);

    control<textbox::TextBox>(*window, "Maintxt")->setPlainText(QStringLiteral("one two"));
    QSignalSpy started(window->Voice(), &platform::SpVoice::StartStream);
    QSignalSpy ended(window->Voice(), &platform::SpVoice::EndStream);
    QTest::mouseClick(control<controls::vxbutton>(*window, "SpeakBtn"), Qt::LeftButton);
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
