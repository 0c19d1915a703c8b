#pragma once

#include <stdexcept>

namespace controls {

// A control's run-time error that reaches its caller, with the number the host knows it by.
class RunTimeError : public std::runtime_error
{
public:
    RunTimeError(int number, const char *description)
        : std::runtime_error(description)
        , m_number(number)
    {
    }
    int number() const { return m_number; }

    static RunTimeError invalidPropertyValue() { return { 380, "Invalid property value" }; }
    static RunTimeError invalidArgument() { return { 5, "Invalid procedure call or argument" }; }
    static RunTimeError typeMismatch() { return { 13, "Type mismatch" }; }

private:
    int m_number;
};

} // namespace controls
