#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <ostream>

// Readable GoogleTest output for Qt strings (also inside QList and QStringList).
// Included by every test file of this executable, so all see the same printers.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}
