#include "TextFileLoader.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <textbox/TextContent.h>

namespace reader {

namespace {
struct Loaded
{
    std::optional<textbox::TextContent> content;
    QString error;
};
} // namespace

struct TextFileLoader::Private
{
    QObject *context;
    std::unique_ptr<QFutureWatcher<Loaded>> watcher;
};

TextFileLoader::TextFileLoader(QObject *context)
    : d(std::make_unique<Private>())
{
    d->context = context;
}

TextFileLoader::~TextFileLoader() = default;

void TextFileLoader::load(Read read, Done done)
{
    abandon();
    d->watcher = std::make_unique<QFutureWatcher<Loaded>>();
    QFutureWatcher<Loaded> *watcher = d->watcher.get();
    QObject::connect(watcher, &QFutureWatcherBase::finished, d->context, [this, watcher, done] {
        Loaded loaded = watcher->future().takeResult();
        d->watcher.reset();
        done(std::move(loaded.content), loaded.error);
    });
    watcher->setFuture(QtConcurrent::run([read = std::move(read)] {
        Loaded loaded;
        if (std::optional<QString> text = read(loaded.error)) {
            try {
                loaded.content.emplace(std::move(*text));
            } catch (const std::bad_alloc &) {
                loaded.error = QStringLiteral("Not enough memory to open the file.");
            }
        }
        return loaded;
    }));
}

void TextFileLoader::abandon()
{
    d->watcher.reset();
}

} // namespace reader
