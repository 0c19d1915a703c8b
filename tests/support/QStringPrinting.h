#pragma once

#include <QString>
#include <ostream>

// GoogleTest shows a QString in a failure as its text, not as the bytes of its characters.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
