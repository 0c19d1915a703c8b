// Files a hostile tester picks in the reader's file dialogs: nothing waits for ever, nothing is
// replaced that is no file, and a file that reports no size is still read.
#include "Fifo.h"
#include "ReaderWindow.h"
#include "TextFileLoader.h"

#include <CommonDialog.h>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <atomic>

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

// A document that takes long to read, opened twice, then given up: the window goes on, Qt's own
// thread pool stays free, the progress dialog's Cancel drops the reads, and a window closed
// while one runs goes at once.
TEST_F(HostileFiles, ADocumentBeingReadHoldsNeitherTheWindowNorItsEnd)
{
    // Within the limits, and slow for Qt's document model: many elements deep inside others.
    const QString slow = folder.filePath(QStringLiteral("slow.html"));
    {
        QFile file(slow);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<span>").repeated(250) + QByteArray("<i>x</i>").repeated(60000));
    }
    QStringList boxes;
    platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &request) {
        boxes << request.text;
        return QMessageBox::Ok;
    });
    Maintxt()->setPlainText(QStringLiteral("kept"));
    const qsizetype linesBefore = logLines().size();
    for (int i = 0; i < 2; ++i) {
        answer(slow);
        click("menuFileOpenText");
    }
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    std::atomic<bool> pooled = false;
    QThreadPool::globalInstance()->start([&pooled] { pooled = true; });
    EXPECT_TRUE(waitUntil([&] { return pooled.load(); })) << "Qt's pool waits behind the reads";

    const auto progress = [this] {
        for (QProgressDialog *dialog : window->findChildren<QProgressDialog *>())
            if (dialog->isVisible())
                return dialog;
        return static_cast<QProgressDialog *>(nullptr);
    };
    ASSERT_TRUE(waitUntil([&] { return progress() != nullptr; })) << "no progress shown";
    EXPECT_EQ(progress()->labelText(), QStringLiteral("正在读取文件…"));
    QPushButton *cancel = progress()->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return progress() == nullptr; }));
    EXPECT_EQ(Maintxt()->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(logLines().size(), linesBefore);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();

    // Closed while a read runs: nothing of it reaches the window that is gone.
    answer(slow);
    click("menuFileOpenText");
    window->close();
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    // The test's reads end before its files go.
    EXPECT_TRUE(waitUntil([] { return reader::TextFileLoader::running() == 0; }, 300000));
}

} // namespace
