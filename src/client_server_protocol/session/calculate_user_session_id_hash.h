#pragma once

#include <QtCore/QByteArray>

namespace client_server_protocol {

// The 16-byte name of a user session on the wire: the first 16 bytes of the
// SHA-1 of its id, so that the id itself never travels after the login.
QByteArray calculateUserSessionIdHash(const QByteArray &userSessionId);

} // namespace client_server_protocol
