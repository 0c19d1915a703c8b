#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class QObject;

namespace textbox {
class TextContent;
}

namespace reader {

// Reads a text file or a document and prepares it for the main text box on a thread of its own,
// so that the window goes on painting while a large file is read, decoded or extracted. Not Qt's
// shared pool: a read that takes long must not hold back Qt's own work, nor the program's end.
// After a moment a progress dialog offers Cancel.
class TextFileLoader
{
public:
    // Runs on the worker: the text, or nothing with error set for the log. It should end soon
    // once stop is requested; its result is dropped then.
    using Read = std::function<std::optional<QString>(QString &error, std::stop_token stop)>;
    // On success content holds the text; otherwise error describes the failure for the log.
    using Done = std::function<void(std::optional<textbox::TextContent> &&content, const QString &error)>;

    // The progress dialog's parent is context when it is a widget.
    explicit TextFileLoader(QObject *context);
    // Abandons the read still running.
    ~TextFileLoader();

    // Starts read; done then runs on the context's thread. A read still running is abandoned.
    void load(Read read, Done done);
    // Asks the running read to stop and drops its result; done does not run for it.
    void abandon();

    // Reads that were abandoned or are still running: a program that ends may have to leave
    // them, as a parser cannot always be stopped in the middle.
    static int running();

private:
    void closeProgress();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace reader
