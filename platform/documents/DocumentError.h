#pragma once

#include <QString>
#include <documents/DocumentText.h>
#include <utility>

namespace platform::documents {

// Ends an extraction; the reason is the one sentence the event log shows.
class DocumentError
{
public:
    explicit DocumentError(QString reason)
        : m_reason(std::move(reason))
    {
    }
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Ends the extraction when the reader no longer wants its text.
inline void checkStop(const DocumentLimits &limits)
{
    if (limits.stop.stop_requested())
        throw DocumentError(QString::fromUtf16(DocumentCancelled));
}

} // namespace platform::documents
