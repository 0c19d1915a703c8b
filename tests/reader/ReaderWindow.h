#pragma once

// The loaded reader window on the real engine, for the test programs of the reader window.
#include "AudioServer.h"
#include "Main.h"
#include "ReaderSupport.h"
#include "SpVoice.h"

#include <CommonDialog.h>
#include <MessageBox.h>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <textbox/TextBox.h>
#include <vxbutton.h>

// Window creation registers component libraries; they go to a registry of this test program's own
// (one for all its translation units).
// The window speaks through an audio server of its own, so that the outputs it lists are only
// the one sink that server has, whatever other tests do meanwhile.
class IsolatedComponentRegistry : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qputenv("SPEAKDESK_COMPONENT_REGISTRY", path().toLocal8Bit());
        // What a window remembers stays with this test program.
        qputenv("SPEAKDESK_READER_SETTINGS", settingsPath().toLocal8Bit());
        if (!PrivateAudioServer::isInstalled())
            GTEST_SKIP() << "pulseaudio is not installed";
        ASSERT_TRUE(audio.waitUntilListening());
        qputenv("PULSE_SERVER", audio.address().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("PULSE_SERVER"); }
    static QString path() { return folder().filePath(QStringLiteral("components.json")); }
    static QString settingsPath() { return folder().filePath(QStringLiteral("Read.ini")); }

private:
    PrivateAudioServer audio { { QStringLiteral("Speakers") } };

    static QTemporaryDir &folder()
    {
        static QTemporaryDir instance;
        return instance;
    }
};
inline const auto *const componentRegistry
    = ::testing::AddGlobalTestEnvironment(new IsolatedComponentRegistry);

namespace {

class ReaderWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest &request) {
            ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
            return QMessageBox::Ok;
        });
        window = std::make_unique<reader::Main>();
        ASSERT_TRUE(window->Load());
    }

    void TearDown() override
    {
        window.reset();
        platform::setMessageBoxAnswerer({});
    }

    template <typename Control> Control *get(const char *name) const
    {
        return control<Control>(*window, name);
    }

    textbox::TextBox *Maintxt() const { return get<textbox::TextBox>("Maintxt"); }
    // The text the box marks as spoken.
    QString markedText() const
    {
        return Maintxt()->toPlainText().mid(Maintxt()->markStart(), Maintxt()->markEnd() - Maintxt()->markStart());
    }
    controls::vxbutton *button(const char *name) const { return get<controls::vxbutton>(name); }
    // A person's click on a command button.
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    platform::SpVoice *voice() const { return window->Voice(); }

    // Opens a text file or document as a person would and waits until the text box shows it; the
    // file is read while the window goes on.
    bool openText(const QString &fileName) const
    {
        QSignalSpy shown(Maintxt(), &textbox::TextBox::textChanged);
        platform::CommonDialog::setNextAnswer({ true, fileName });
        click("menuFileOpenText");
        return shown.count() > 0 || shown.wait(15000);
    }

    QStringList logLines() const
    {
        QStringList lines = get<QPlainTextEdit>("DebugTxtBox")->toPlainText().split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }

    // An English voice at full speed keeps the spoken tests short and their words predictable.
    void useFastEnglishVoice()
    {
        auto *voices = get<QComboBox>("VoiceCB");
        const int english = voices->findData(QStringLiteral("gmw/en-US"));
        ASSERT_GE(english, 0);
        voices->setCurrentIndex(english);
        get<QSlider>("RateSldr")->setValue(10);
    }

    bool waitForIdle() const
    {
        return waitUntil([this] { return !window->Speaking() && button("SpeakBtn")->isEnabled(); });
    }

    // Clicks Speak and waits for the start of the stream it speaks; the window's own handler of
    // that event has run by then. Only for texts that take seconds to speak, so that the
    // speaking state the test then looks at still holds.
    bool speakAndWaitForStart()
    {
        QSignalSpy started(voice(), &platform::SpVoice::StartStream);
        click("SpeakBtn");
        return waitUntil([&] { return started.count() > 0; }, 60000);
    }

    std::unique_ptr<reader::Main> window;
};

} // namespace
