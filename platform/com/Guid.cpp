#include "Guid.h"

#include <QUuid>

namespace platform {

QString guidToString(const GUID &guid)
{
    const QUuid uuid(guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2],
        guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return uuid.toString(QUuid::WithBraces).toUpper();
}

std::optional<GUID> guidFromString(const QString &text)
{
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text.count(u'0') < 32)
        return std::nullopt;
    GUID guid { uuid.data1, uuid.data2, uuid.data3, {} };
    std::copy(std::begin(uuid.data4), std::end(uuid.data4), guid.Data4);
    return guid;
}

} // namespace platform
