#pragma once

#include <QtCore/QString>

#include <ostream>

// Lets GoogleTest print QString values in failure messages. The one printer
// of QString for every test executable: define no other.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
