#include "FormData.h"

#include <QFile>
#include <QStringList>
#include <cstdint>

namespace platform {
namespace {

bool parseNumber(const QString &text, qlonglong &number)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = trimmed.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        number = static_cast<qlonglong>(digits.toULongLong(&ok, 16));
        return ok && number <= 0xFFFFFFFFLL;
    }
    number = trimmed.toLongLong(&ok);
    return ok;
}

bool parseBoolean(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1")
        || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

} // namespace

QVariant PropertyBag::ReadProperty(const QString &key, const QVariant &absent) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return absent;
    if (it->typeId() != QMetaType::QString)
        return *it;
    const QString text = it->toString();
    switch (absent.typeId()) {
    case QMetaType::Bool: {
        bool value = false;
        return parseBoolean(text, value) ? QVariant(value) : absent;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        qlonglong number = 0;
        if (!parseNumber(text, number))
            return absent;
        if (absent.typeId() == QMetaType::UInt)
            return number >= 0 && number <= 0xFFFFFFFFLL ? QVariant(static_cast<uint>(number)) : absent;
        if (absent.typeId() == QMetaType::LongLong)
            return QVariant(number);
        // A 32-bit pattern such as &H8000000F (a system colour) reads as the signed value.
        if (number > 0x7FFFFFFFLL && number <= 0xFFFFFFFFLL)
            number = static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
        if (number < INT32_MIN || number > INT32_MAX)
            return absent;
        QVariant value(static_cast<int>(number));
        if (absent.typeId() == QMetaType::Short)
            return number >= -32768 && number <= 32767 ? QVariant::fromValue(static_cast<short>(number))
                                                       : absent;
        return value;
    }
    default:
        return text;
    }
}

void PropertyBag::WriteProperty(const QString &key, const QVariant &value, const QVariant &absent)
{
    if (value == absent)
        m_values.remove(key);
    else
        m_values.insert(key, value);
}

bool parseFormData(const QString &text, FormData &data, QString &error)
{
    FormData parsed;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            parsed.controls[section];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (section.isEmpty() || equals <= 0) {
            error = QStringLiteral("line %1: expected [Control] or Key=Value").arg(i + 1);
            return false;
        }
        QVariantMap values = parsed.controls[section].values();
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(equals).trimmed(), value);
        parsed.controls[section] = PropertyBag(values);
    }
    data = std::move(parsed);
    return true;
}

bool loadFormData(const QString &path, FormData &data, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    if (!parseFormData(QString::fromUtf8(file.readAll()), data, why)) {
        error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}

} // namespace platform
