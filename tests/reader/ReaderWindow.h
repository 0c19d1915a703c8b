#pragma once

// The loaded reader window on the real engine, for one test program (one translation unit).
#include "Main.h"
#include "ReaderSupport.h"
#include "SpVoice.h"
#include "standins/VxButton.h"

#include <MessageBox.h>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Window creation registers component libraries; they go to a registry of this test program's own.
class IsolatedComponentRegistry : public ::testing::Environment
{
public:
    void SetUp() override { qputenv("SPEAKDESK_COMPONENT_REGISTRY", path().toLocal8Bit()); }
    static QString path() { return folder().filePath(QStringLiteral("components.json")); }

private:
    static QTemporaryDir &folder()
    {
        static QTemporaryDir instance;
        return instance;
    }
};
const auto *const componentRegistry = ::testing::AddGlobalTestEnvironment(new IsolatedComponentRegistry);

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

    QPlainTextEdit *Maintxt() const { return get<QPlainTextEdit>("Maintxt"); }
    reader::VxButton *button(const char *name) const { return get<reader::VxButton>(name); }
    platform::SpVoice *voice() const { return window->Voice(); }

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
        const int english = voices->findText(QStringLiteral("English"), Qt::MatchStartsWith);
        ASSERT_GE(english, 0);
        voices->setCurrentIndex(english);
        get<QSlider>("RateSldr")->setValue(10);
    }

    bool waitForIdle() const
    {
        return waitUntil([this] { return !window->Speaking() && button("SpeakBtn")->isEnabled(); });
    }

    std::unique_ptr<reader::Main> window;
};

} // namespace
