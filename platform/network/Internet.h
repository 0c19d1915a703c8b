#pragma once

#include "NetworkSettings.h"

#include <QString>
#include <memory>
#include <optional>

class QIODevice;

namespace platform {

class IBindStatusCallback;

// The Internet transfer service over HTTP and HTTPS: a text fetch, a download to a file with
// progress, and the URL cache they share (in the user's cache folder). Both transfers block
// the calling thread until they end; the window keeps painting and taking input meanwhile, so
// a close can end them at once (see abort).
class Internet
{
public:
    explicit Internet(const NetworkSettings &settings = {});
    ~Internet();
    Internet(const Internet &) = delete;
    Internet &operator=(const Internet &) = delete;

    // The body of a GET, decoded by the reply's charset, else by the ANSI code page (GBK).
    // Empty with a reason when the request fails, the server answers with an error status or
    // the body is larger than the settings' maxTextBytes.
    std::optional<QString> OpenURL(const QString &url, QString *error);
    // Writes the body of a GET to target, reporting progress on this thread. True when the
    // whole body arrived and was written.
    bool URLDownloadToFile(
        const QString &url, QIODevice &target, IBindStatusCallback *callback, QString *error);
    // Forgets the cached copy of the URL, if there is one.
    void DeleteUrlCacheEntry(const QString &url);
    // Ends the running transfer, which then fails. For a window that closes during a download.
    void abort();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
