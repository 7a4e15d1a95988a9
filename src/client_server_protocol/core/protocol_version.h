#pragma once

#include <QtCore/QtGlobal>

namespace client_server_protocol {

// The version of the client-server protocol that this server speaks, the
// lowest and the highest it accepts.
inline constexpr qint16 kProtocolVersion = 21;

} // namespace client_server_protocol
