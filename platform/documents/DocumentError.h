#pragma once

#include <QString>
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

} // namespace platform::documents
