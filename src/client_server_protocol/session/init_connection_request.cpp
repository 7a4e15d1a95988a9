/*
 * Prints an InitConnectionRequest and takes its reading and writing from the field list macros.
 */
#include "client_server_protocol/session/init_connection_request.h"

#include "client_server_protocol/session/calculate_user_session_id_hash.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

QString InitConnectionRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The session id itself is never printed. The text shows its 16-byte hash in hex, or an empty
    // string when the id is empty.
    builder.add(QStringLiteral("calculateUserSessionIdHash(m_userSessionId)"),
                m_userSessionId.isEmpty() ? QString()
                                          : QString::fromLatin1(calculateUserSessionIdHash(m_userSessionId).toHex()));
    return builder.toString();
}

CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(InitConnectionRequest, Request,
                                        CLIENT_SERVER_PROTOCOL_INIT_CONNECTION_REQUEST_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(InitConnectionRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_INIT_CONNECTION_REQUEST_FIELDS)

} // namespace client_server_protocol
