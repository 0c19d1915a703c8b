/*
 * Works the reader's window through its own controls, to point it at an English voice and the
 * benchmark's sink and to open files. load() comes first, since it loads and shows the window that
 * open() clicks in.
 */
#include "SpeakingReader.h"

#include "AudioServer.h"
#include "BenchTexts.h"
#include "LoopGaps.h"
#include "SpVoice.h"

#include <CommonDialog.h>
#include <QComboBox>
#include <XPCombo.h>
#include <textbox/TextBox.h>

bool SpeakingReader::load(const TestSink &sink)
{
    if (!window.Load())
        return false;
    window.show();
    auto *voices = qobject_cast<QComboBox *>(bench::control(window, "VoiceCB"));
    voices->setCurrentIndex(voices->findData(QStringLiteral("gmw/en-US")));
    auto *outputs = qobject_cast<controls::XPCombo *>(bench::control(window, "AudioOutputCB"));
    for (int i = 0; i < outputs->ListCount(); ++i) {
        if (outputs->GetItem(i) == sink.description())
            outputs->setListIndex(i);
    }
    runUntil([] { return false; }, 300);
    // Asks the voice rather than the combo box, so a sink missing from the list gives false.
    return window.Voice()->AudioOutput().GetDescription(0) == sink.description();
}

bool SpeakingReader::open(const QString &path)
{
    bool shown = false;
    const QMetaObject::Connection connection
        = QObject::connect(text(), &textbox::TextBox::textChanged, [&shown] { shown = true; });
    // The answer has to be in place before the click that asks for a file.
    platform::CommonDialog::setNextAnswer({ true, path });
    bench::click(window, "menuFileOpenText");
    const bool done = runUntil([&shown] { return shown; }, 300000);
    // The handler refers to the local variable shown, so it must not outlive this call.
    QObject::disconnect(connection);
    return done;
}

textbox::TextBox *SpeakingReader::text() const
{
    return qobject_cast<textbox::TextBox *>(bench::control(window, "Maintxt"));
}
