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
    ASSERT_TRUE(openText(QStringLiteral("/proc/cpuinfo")));
    EXPECT_TRUE(Maintxt()->toPlainText().contains(QStringLiteral("processor"))) << "the text box was emptied";
}

TEST_F(HostileFiles, SavingOntoAFifoAfterTheOverwriteQuestionIsRefusedAtOnce)
{
    const QString path = folder.filePath(QStringLiteral("speech.wav"));
    const Fifo fifo(path);
    Maintxt()->setPlainText(QStringLiteral("one two"));
    // The overwrite question, answered "是", then the failure box: never the success box.
    QList<platform::MessageBoxRequest> boxes;
    platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &request) {
        boxes.append(request);
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    {
        Fifo::Watch watch(fifo, 10s);
        answer(path);
        click("menuFileSaveToWave");
        EXPECT_FALSE(watch.fired()) << "saving waited for a reader";
    }
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("保存声音文件失败。")));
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
