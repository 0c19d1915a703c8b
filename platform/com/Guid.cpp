#include "Guid.h"

#include <QRegularExpression>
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
    // fromString gives the null id for text it cannot read, so the null id itself is told
    // apart by its spelling.
    static const QRegularExpression nullId(QStringLiteral("^\\{?0{8}-0{4}-0{4}-0{4}-0{12}\\}?$"));
    if (uuid.isNull() && !nullId.match(text).hasMatch())
        return std::nullopt;
    GUID guid { uuid.data1, uuid.data2, uuid.data3, {} };
    std::copy(std::begin(uuid.data4), std::end(uuid.data4), guid.Data4);
    return guid;
}

} // namespace platform
