#include "TextFileLoader.h"

#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <textbox/TextContent.h>
#include <thread>

namespace reader {

namespace {

std::atomic<int> runningReads { 0 };

// A progress dialog for a read that lasts, shown only after this long.
constexpr int ProgressDelayMs = 800;

struct Loaded
{
    std::optional<textbox::TextContent> content;
    QString error;
};

// One read: the worker hands its result over only while the loader still wants it.
struct Job
{
    std::mutex mutex;
    bool abandoned = false;
    std::stop_source stop;
};

} // namespace

struct TextFileLoader::Private
{
    QObject *context;
    std::shared_ptr<Job> job;
    std::unique_ptr<QProgressDialog> progress;
};

TextFileLoader::TextFileLoader(QObject *context)
    : d(std::make_unique<Private>())
{
    d->context = context;
}

TextFileLoader::~TextFileLoader()
{
    abandon();
}

int TextFileLoader::running()
{
    return runningReads.load();
}

void TextFileLoader::load(Read read, Done done)
{
    abandon();
    const auto job = std::make_shared<Job>();
    d->job = job;
    if (auto *window = qobject_cast<QWidget *>(d->context)) {
        d->progress = std::make_unique<QProgressDialog>(
            QStringLiteral("正在读取文件…"), QStringLiteral("取消"), 0, 0, window);
        d->progress->setWindowTitle(QStringLiteral("提示"));
        d->progress->setWindowModality(Qt::NonModal);
        d->progress->setAutoReset(false);
        QProgressDialog *shown = d->progress.get();
        // Only while the read goes on: a read that ended before its time shows nothing.
        QTimer::singleShot(ProgressDelayMs, shown, [this, shown] {
            if (d->progress.get() == shown)
                shown->show();
        });
        QObject::connect(shown, &QProgressDialog::canceled, d->context, [this] { abandon(); });
    }
    QObject *context = d->context;
    ++runningReads;
    std::thread([job, context, read = std::move(read), done = std::move(done), this] {
        const auto loaded = std::make_shared<Loaded>();
        try {
            if (std::optional<QString> text = read(loaded->error, job->stop.get_token()))
                loaded->content.emplace(std::move(*text));
        } catch (const std::bad_alloc &) {
            loaded->error = QStringLiteral("Not enough memory to open the file.");
        }
        {
            // While the loader wants the result it is alive, and so is its context: both are
            // given up only after abandoning, which waits for this lock.
            std::lock_guard lock(job->mutex);
            if (!job->abandoned) {
                QMetaObject::invokeMethod(
                    context,
                    [this, job, done, loaded] {
                        if (job->abandoned)
                            return;
                        d->job.reset();
                        closeProgress();
                        done(std::move(loaded->content), loaded->error);
                    },
                    Qt::QueuedConnection);
            }
        }
        --runningReads;
    }).detach();
}

void TextFileLoader::abandon()
{
    closeProgress();
    const std::shared_ptr<Job> job = std::exchange(d->job, {});
    if (!job)
        return;
    std::lock_guard lock(job->mutex);
    job->abandoned = true;
    job->stop.request_stop();
}

// Hidden at once, so that nothing the result brings up (a question, a failure box) opens beside
// it; deleted later, as Cancel may be what is being handled.
void TextFileLoader::closeProgress()
{
    if (!d->progress)
        return;
    d->progress->hide();
    d->progress.release()->deleteLater();
}

} // namespace reader
