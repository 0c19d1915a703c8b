#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The one failure type of the speech layer: a number and a readable description.
class SpError : public std::runtime_error
{
public:
    SpError(long number, const QString &description)
        : std::runtime_error(description.toStdString())
        , m_number(number)
        , m_description(description)
    {
    }

    long number() const { return m_number; }
    QString description() const { return m_description; }

private:
    long m_number;
    QString m_description;
};

// Error numbers, in the style of the platform's result codes.
namespace SpErrorCode {
constexpr long InvalidArgument = 0x80070057;
constexpr long EngineUnavailable = 0x8004503A;
constexpr long NoAudioDevice = 0x80045005;
constexpr long FormatNotSupported = 0x8004503E;
constexpr long FileNotFound = 0x80070002;
constexpr long FileError = 0x8004503F;
constexpr long MarkupError = 0x80045040;
} // namespace SpErrorCode

} // namespace platform
