#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <ostream>

#include "qstring_printer.h"

// Byte arrays print as hex in GoogleTest output; QString prints through the
// shared printer.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << bytes.toHex().toStdString();
}
