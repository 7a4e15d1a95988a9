#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Dotted decimal text of an IPv4 address whose first octet is the most
// significant byte: 0xC0A80001 gives "192.168.0.1", 0 gives "0.0.0.0".
QString ipV4AddressToString(quint32 address);
