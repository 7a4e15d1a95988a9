#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <ostream>

#include "qstring_printer.h"

// Byte arrays print as text in GoogleTest output (QString prints through the
// shared printer). Included by every test file of this executable, so all see
// the same printers.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}
