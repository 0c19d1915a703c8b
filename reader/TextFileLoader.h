#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace textbox {
class TextContent;
}

namespace reader {

// Reads a text file or a document and prepares it for the main text box on a worker thread, so
// that the window goes on painting while a large file is read, decoded or extracted.
class TextFileLoader
{
public:
    // Runs on the worker: the text, or nothing with error set for the log.
    using Read = std::function<std::optional<QString>(QString &error)>;
    // On success content holds the text; otherwise error describes the failure for the log.
    using Done = std::function<void(std::optional<textbox::TextContent> &&content, const QString &error)>;

    explicit TextFileLoader(QObject *context);
    ~TextFileLoader();

    // Starts read; done then runs on the context's thread. A read still running is abandoned:
    // its result is dropped.
    void load(Read read, Done done);
    void abandon();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace reader
