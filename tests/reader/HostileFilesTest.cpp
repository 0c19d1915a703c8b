// Files a hostile tester picks in the reader's file dialogs: nothing waits for ever, nothing is
// replaced that is no file, and a file that reports no size is still read.
#include "Fifo.h"
#include "ReaderWindow.h"

#include <CommonDialog.h>
#include <QFile>

using platform::CommonDialog;
using namespace std::chrono_literals;

namespace {

class HostileFiles : public ReaderWindow
{
protected:
    static void answer(const QString &fileName) { CommonDialog::setNextAnswer({ true, fileName }); }
    QTemporaryDir folder;
};

TEST_F(HostileFiles, AFileWhoseSizeReadsZeroIsReadToItsEnd)
{
    answer(QStringLiteral("/proc/cpuinfo"));
    click("menuFileOpenText");
    EXPECT_TRUE(Maintxt()->toPlainText().contains(QStringLiteral("processor"))) << "the text box was emptied";
}

TEST_F(HostileFiles, SavingOntoAFifoAfterTheOverwriteQuestionIsRefusedAtOnce)
{
    const QString path = folder.filePath(QStringLiteral("speech.wav"));
    const Fifo fifo(path);
    Maintxt()->setPlainText(QStringLiteral("one two"));
    int questions = 0;
    platform::setMessageBoxAnswerer([&questions](const platform::MessageBoxRequest &request) {
        EXPECT_EQ(request.buttons, QMessageBox::Yes | QMessageBox::No)
            << "no success box after a failed save";
        ++questions;
        return QMessageBox::Yes; // "是": replace it
    });
    {
        Fifo::Watch watch(fifo, 10s);
        answer(path);
        click("menuFileSaveToWave");
        EXPECT_FALSE(watch.fired()) << "saving waited for a reader";
    }
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(fifo.exists());
    const QStringList lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().toStdString(),
        QStringLiteral(
            "Save to Wave file Error: Cannot create the wave file \"%1\": It is a pipe (FIFO), not a "
            "regular file.")
            .arg(path)
            .toStdString());
}

} // namespace
