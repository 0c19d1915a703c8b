#pragma once

#include <QString>

namespace platform {

// Stages a download reports in OnProgress.
enum BindStatus {
    BINDSTATUS_BEGINDOWNLOADDATA = 4,
    BINDSTATUS_DOWNLOADINGDATA = 5,
    BINDSTATUS_ENDDOWNLOADDATA = 6,
};

// What a download tells its caller, on the caller's thread, while URLDownloadToFile runs.
class IBindStatusCallback
{
public:
    virtual void OnStartBinding() = 0;
    // progressMax is 0 while the size is not known.
    virtual void OnProgress(
        qint64 progress, qint64 progressMax, BindStatus statusCode, const QString &statusText)
        = 0;
    // The outcome: an empty error means success.
    virtual void OnStopBinding(const QString &error) = 0;

protected:
    ~IBindStatusCallback() = default;
};

} // namespace platform
