/*
 * Checks the common dialogs, their filter strings, Qt's translations and the message box. Most
 * dialog tests are scripted: setNextAnswer supplies what the user would choose, ShowOpen and its
 * siblings apply the flags to it, and takeRequests tells what was asked. Other tests open the real
 * widgets, where a timer started beforehand plays the user from inside the modal event loop. The
 * scripted answers, the recorded requests and the message box answerer outlive a single dialog, so
 * the fixture resets requests and answerer after each test.
 */
#include "CommonDialog.h"

#include "FilterList.h"
#include "MessageBox.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using platform::CommonDialog;

TEST(FilterList, TurnsDialogFiltersIntoQtFilters)
{
    struct Case
    {
        QString filter;
        QStringList expected;
    };
    // The string alternates description and patterns. Semicolons become spaces, *.* becomes *, and
    // a last description without patterns is dropped: "A|*.a|B" leaves only A.
    const Case cases[] = {
        { "All Files (*.*)|*.*|Text, XML Files (*.txt;*.xml)|*.txt;*.xml",
            { "All Files (*.*) (*)", "Text, XML Files (*.txt;*.xml) (*.txt *.xml)" } },
        { "Wave Files (*.wav)|*.wav", { "Wave Files (*.wav) (*.wav)" } },
        { "", {} },
        { "dangling description", {} },
        { "A|*.a|B", { "A (*.a)" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::qtNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

class CommonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stands in for the person at a message box: records the question, then gives the next
        // queued answer, or Ok when none is queued.
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest &box) {
            boxes.append(box);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    // Requests left over would be counted by a later test, and the answerer holds a pointer to
    // this fixture, so it must not outlive it.
    void TearDown() override
    {
        CommonDialog::takeRequests();
        platform::setMessageBoxAnswerer({});
    }

    QTemporaryDir dir;
    QList<platform::MessageBoxRequest> boxes;
    QList<QMessageBox::StandardButton> answers;
};

TEST_F(CommonDialogTest, OpenKeepsSettingsAndReportsCancelApart)
{
    CommonDialog dialog;
    dialog.DialogTitle = "Open a Text File";
    dialog.Filter = "All Files (*.*)|*.*|Text, XML Files (*.txt;*.xml)|*.txt;*.xml";
    // FilterIndex counts from 1, so 2 names the text and XML entry that the requests below show as
    // selected.
    dialog.FilterIndex = 2;
    dialog.Flags = CommonDialog::OFNFileMustExist | CommonDialog::OFNPathMustExist;
    dialog.InitDir = dir.path();

    CommonDialog::setNextAnswer({ .accepted = false });
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_TRUE(dialog.FileName.isEmpty());

    const QString existing = dir.filePath("a.txt");
    // Opening for writing creates the empty file, and the temporary QFile closes it at once.
    // OFNFileMustExist would refuse the answer otherwise.
    QFile(existing).open(QIODevice::WriteOnly);
    CommonDialog::setNextAnswer({ .accepted = true, .fileName = existing });
    EXPECT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName, existing);

    const auto requests = CommonDialog::takeRequests();
    // The cancelled show is recorded as well, with the same settings as the accepted one.
    ASSERT_EQ(requests.size(), 2);
    for (const auto &request : requests) {
        EXPECT_EQ(request.kind, CommonDialog::Kind::Open);
        EXPECT_EQ(request.title, "Open a Text File");
        EXPECT_EQ(request.selectedFilter, "Text, XML Files (*.txt;*.xml) (*.txt *.xml)");
        EXPECT_EQ(request.initDir, dir.path());
        // 0x1000 for the file that must exist plus 0x800 for the path.
        EXPECT_EQ(request.flags, 0x1800u);
    }
}

TEST_F(CommonDialogTest, OpenRefusesAMissingFileWhenItMustExist)
{
    CommonDialog dialog;
    dialog.Flags = CommonDialog::OFNFileMustExist;
    // The user accepts, yet the flag turns the answer into a refusal, reported in the same way as
    // a cancel.
    CommonDialog::setNextAnswer({ .accepted = true, .fileName = dir.filePath("missing.txt") });
    EXPECT_FALSE(dialog.ShowOpen());
}

TEST_F(CommonDialogTest, SaveAsksBeforeReplacingAnExistingFile)
{
    const QString target = dir.filePath("speech.wav");
    CommonDialog dialog;
    dialog.DialogTitle = "保存文件";
    dialog.Flags = CommonDialog::OFNOverwritePrompt | CommonDialog::OFNPathMustExist
        | CommonDialog::OFNNoReadOnlyReturn;

    // A new file: no question.
    CommonDialog::setNextAnswer({ .accepted = true, .fileName = target });
    EXPECT_TRUE(dialog.ShowSave());
    EXPECT_TRUE(boxes.isEmpty());

    // ShowSave only chooses a name and writes nothing, so the file is made here to bring up the
    // question.
    QFile(target).open(QIODevice::WriteOnly);
    CommonDialog::setNextAnswer({ .accepted = true, .fileName = target });
    answers.append(QMessageBox::No);
    EXPECT_FALSE(dialog.ShowSave());

    CommonDialog::setNextAnswer({ .accepted = true, .fileName = target });
    answers.append(QMessageBox::Yes);
    EXPECT_TRUE(dialog.ShowSave());

    // Three saves but two questions, since the first found no file to replace.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].title, "保存文件");
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(boxes[0].text.startsWith("speech.wav"));
}

TEST_F(CommonDialogTest, SaveRefusesAFolderThatDoesNotExist)
{
    CommonDialog dialog;
    dialog.Flags = CommonDialog::OFNPathMustExist;
    CommonDialog::setNextAnswer({ .accepted = true, .fileName = dir.filePath("no/such/folder/x.wav") });
    EXPECT_FALSE(dialog.ShowSave());
}

TEST_F(CommonDialogTest, ColorAndFontKeepTheirValueOnCancel)
{
    CommonDialog dialog;
    CommonDialog::setNextAnswer({ .accepted = true, .color = QColor(0xC0, 0, 0) });
    EXPECT_TRUE(dialog.ShowColor());
    CommonDialog::setNextAnswer({ .accepted = false });
    EXPECT_FALSE(dialog.ShowColor());
    // The cancelled show must leave the colour accepted before it, and the same holds for the font
    // below.
    EXPECT_EQ(dialog.Color, QColor(0xC0, 0, 0));

    QFont big;
    big.setPointSize(20);
    big.setBold(true);
    CommonDialog::setNextAnswer({ .accepted = true, .font = big });
    EXPECT_TRUE(dialog.ShowFont());
    CommonDialog::setNextAnswer({ .accepted = false });
    EXPECT_FALSE(dialog.ShowFont());
    EXPECT_EQ(dialog.Font.pointSize(), 20);
    EXPECT_TRUE(dialog.Font.bold());
}

TEST(QtTranslations, ChineseWhenTheSystemNamesNoLanguage)
{
    // Only the C locale, which names no language, falls back to zh_CN. A named one is kept, so
    // zh_TW does not turn into zh_CN.
    const std::pair<const char *, const char *> cases[] = {
        { "C", "zh_CN" },
        { "zh_CN", "zh_CN" },
        { "zh_TW", "zh_TW" },
        { "de_DE", "de_DE" },
        { "en_US", "en_US" },
    };
    for (const auto &[system, shown] : cases)
        EXPECT_EQ(platform::qtTranslationLocale(QLocale(QLatin1String(system))).name(), QLatin1String(shown))
            << system;
}

// The real dialog, as a person sees it: Qt's chrome in Chinese, each filter description once,
// the entry FilterIndex names chosen.
TEST(QtTranslations, FileDialogSpeaksChineseAndShowsEachDescriptionOnce)
{
    ASSERT_TRUE(platform::installQtTranslations(QLocale::c()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));

    QStringList shownFilters;
    QString chosenFilter;
    QString lookIn;
    QTimer inspect;
    // ShowOpen blocks in its own event loop, so the dialog can be examined only from a timer that
    // fires inside it.
    QObject::connect(&inspect, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up; the next tick tries again.
        if (!dialog)
            return;
        const auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; types && i < types->count(); ++i)
            shownFilters << types->itemText(i);
        if (types)
            chosenFilter = types->currentText();
        if (const auto *label = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel")))
            lookIn = label->text();
        // Reached even when a child was not found, so ShowOpen returns and the checks below fail
        // instead of the test hanging.
        dialog->reject();
    });
    inspect.start(10);
    CommonDialog dialog;
    dialog.Filter = "All Files (*.*)|*.*|Wave Files (*.wav)|*.wav";
    dialog.FilterIndex = 2;
    EXPECT_FALSE(dialog.ShowOpen());
    // The patterns in Qt's filter string are hidden here; "All Files (*.*) (*)" would say them
    // twice.
    EXPECT_EQ(shownFilters, QStringList({ "All Files (*.*)", "Wave Files (*.wav)" }));
    EXPECT_EQ(chosenFilter, QStringLiteral("Wave Files (*.wav)"));
    EXPECT_EQ(lookIn, QStringLiteral("查找范围："));
}

// The real save dialog: the filter entry a person picks comes back in FilterIndex with the name
// typed; a cancel leaves FilterIndex as it was.
TEST_F(CommonDialogTest, SaveGivesBackTheChosenFilterEntry)
{
    const QString typed = dir.filePath(QStringLiteral("speech"));
    // Chooses what the timer does with the dialog: save at first, cancel once it is set.
    bool cancel = false;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (cancel)
            return dialog->reject();
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(types);
        // The combo box counts from 0 and FilterIndex from 1, so entry 2 comes back as 3.
        types->setCurrentIndex(2);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex(), so it is
        // sent by hand.
        Q_EMIT types->activated(2);
        dialog->selectFile(typed);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual and
        // still runs the file dialog's version.
        static_cast<QDialog *>(dialog)->accept(); // the Save button
    });
    person.start(10);
    CommonDialog dialog;
    dialog.Filter = "All Files (*.*)|*.*|Wave Files (*.wav)|*.wav|MP3 (*.mp3)|*.mp3";
    dialog.FilterIndex = 2;
    ASSERT_TRUE(dialog.ShowSave());
    EXPECT_EQ(dialog.FilterIndex, 3);
    EXPECT_EQ(dialog.FileName, typed);

    cancel = true;
    // The save above left 3 here, so it is set back to 2 to show that a cancel does not change it.
    dialog.FilterIndex = 2;
    EXPECT_FALSE(dialog.ShowSave());
    EXPECT_EQ(dialog.FilterIndex, 2);
}

// A key held down when a question opens repeats into it; only a new press answers it.
TEST(MessageBox, AKeyHeldDownDoesNotAnswer)
{
    // With no answerer set, messageBox opens a real box, which this test needs.
    platform::setMessageBoxAnswerer({});
    // 0 sends the repeats, 1 looks whether the box is still open and presses afresh, 2 is done.
    int step = 0;
    bool openAfterRepeats = false;
    const auto press = [](bool autoRepeat) {
        // Keys go to the focus widget, or to the box itself while nothing in it has focus yet.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeModalWidget();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QApplication::sendEvent(focus, &event);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QApplication::sendEvent(focus, &release);
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (step == 0) {
            for (int i = 0; i < 5; ++i)
                press(true);
            step = 1;
        } else if (step == 1) {
            // Checked one tick after the repeats, which gives the box time to close. Had a repeat
            // answered it, this branch would not run and the flag would stay false.
            openAfterRepeats = QApplication::activeModalWidget() == box;
            press(false);
            step = 2;
        }
    });
    timer.start(50);
    const QMessageBox::StandardButton answer = platform::messageBox(
        { nullptr, QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("更新吗？"),
            QMessageBox::Yes | QMessageBox::No });
    EXPECT_TRUE(openAfterRepeats) << "the repeats of a held key left the question open";
    EXPECT_EQ(step, 2);
    EXPECT_EQ(answer, QMessageBox::Yes) << "a new press takes the default answer";
}
