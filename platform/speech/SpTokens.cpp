/*
 * Looks things up in small lists held by value: tokens by index, attributes and key values by name
 * without regard to case. A category must first accept an id through SetId; GetDataKey then builds
 * a key whose values GetStringValue searches. An unknown attribute gives an empty string, while
 * other failed lookups throw SpError.
 */
#include "SpTokens.h"

#include "SpError.h"

namespace platform {

namespace {
const QString SpeechRegistryRoot = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech");
}

QString SpObjectToken::GetDescription(long) const
{
    return m_description;
}

QString SpObjectToken::GetAttribute(const QString &name) const
{
    return name.compare(u"Language", Qt::CaseInsensitive) == 0 ? m_languages : QString();
}

SpObjectToken SpObjectTokens::Item(long index) const
{
    // An empty list needs its own message, because the one below would give the range as "0 to
    // -1".
    if (Count() == 0)
        throw SpError(SpErrorCode::InvalidArgument, QStringLiteral("There is no %1.").arg(m_kind));
    if (index < 0 || index >= Count())
        throw SpError(SpErrorCode::InvalidArgument,
            QStringLiteral("There is no %1 number %2: the %3 are numbered 0 to %4.")
                .arg(m_kind)
                .arg(index)
                .arg(m_kind + u's')
                .arg(Count() - 1));
    return m_tokens.at(index);
}

QString SpDataKey::GetStringValue(const QString &name) const
{
    for (const auto &[key, value] : m_values) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    throw SpError(SpErrorCode::FileNotFound, QStringLiteral("The value \"%1\" does not exist.").arg(name));
}

void SpObjectTokenCategory::SetId(const QString &id, bool)
{
    QString normalized = id;
    // Trailing backslashes are dropped, so the root path followed by "\\" is accepted too. A
    // rejected id leaves the previous m_id in place.
    while (normalized.endsWith(QLatin1Char('\\')))
        normalized.chop(1);
    if (normalized.compare(SpeechRegistryRoot, Qt::CaseInsensitive) != 0)
        throw SpError(
            SpErrorCode::FileNotFound, QStringLiteral("The category \"%1\" does not exist.").arg(id));
    m_id = normalized;
}

SpDataKey SpObjectTokenCategory::GetDataKey(long) const
{
    if (m_id.isEmpty())
        throw SpError(SpErrorCode::InvalidArgument, QStringLiteral("The token category has no id."));
    // The engine's samples live wherever the installation says; without that setting there is no value.
    QList<std::pair<QString, QString>> values;
    // Read anew on each call. Unset and empty count alike: the key then holds no values, and
    // asking it for SDKPath throws FileNotFound.
    const QString sdkPath = qEnvironmentVariable("SPEAKDESK_SPEECH_SDK_PATH");
    if (!sdkPath.isEmpty())
        values.append({ QStringLiteral("SDKPath"), sdkPath });
    return SpDataKey(values);
}

} // namespace platform
