#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>

namespace platform {

// Names one voice or one audio output of the engine.
class SpObjectToken
{
public:
    SpObjectToken() = default;
    // languages: the language tags the token speaks, separated by ';' ("en-us",
    // "cmn-latn-pinyin;en-us"); empty for an audio output.
    SpObjectToken(const QString &id, const QString &description, const QString &languages = {})
        : m_id(id)
        , m_description(description)
        , m_languages(languages)
    {
    }

    QString Id() const { return m_id; }
    // The display name; the locale argument is accepted and ignored.
    QString GetDescription(long locale = 0) const;
    // "Language" gives the language tags; any other attribute is empty.
    QString GetAttribute(const QString &name) const;

    bool isNull() const { return m_id.isEmpty(); }
    friend bool operator==(const SpObjectToken &, const SpObjectToken &) = default;

private:
    QString m_id;
    QString m_description;
    QString m_languages;
};

// A token list in a stable order.
class SpObjectTokens
{
public:
    SpObjectTokens() = default;
    // kind names one token in messages: "voice", "audio output".
    SpObjectTokens(QList<SpObjectToken> tokens, QString kind)
        : m_tokens(std::move(tokens))
        , m_kind(std::move(kind))
    {
    }

    long Count() const { return long(m_tokens.size()); }
    // Throws SpError for an index outside 0..Count()-1, saying so in words.
    SpObjectToken Item(long index) const;

private:
    QList<SpObjectToken> m_tokens;
    QString m_kind;
};

// One string-valued key of the engine's registration.
class SpDataKey
{
public:
    explicit SpDataKey(QList<std::pair<QString, QString>> values)
        : m_values(std::move(values))
    {
    }
    // Throws SpError when the value does not exist.
    QString GetStringValue(const QString &name) const;

private:
    QList<std::pair<QString, QString>> m_values;
};

// Reads the engine's registration, named by the platform's registry paths.
class SpObjectTokenCategory
{
public:
    // Throws SpError for a category this engine does not have.
    void SetId(const QString &id, bool createIfNotExist = false);
    // Throws SpError when SetId has not succeeded.
    SpDataKey GetDataKey(long rootKey = 0) const;

private:
    QString m_id;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::SpObjectToken)
