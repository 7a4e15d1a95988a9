#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_INIT_CONNECTION_REQUEST_FIELDS(F) \
    F(userSessionId, SecretBytesNotShown)

namespace client_server_protocol {

// Binds a new connection to a user session the client already holds, without a
// new login. Allowed before login. Answered by InitConnectionResponse.
//
// Arguments: Int32 request id, ByteArray user session id.
class InitConnectionRequest : public Request
{
    // The text shows the session id's wire name (its hash), never the id itself.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(InitConnectionRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_INIT_CONNECTION_REQUEST_FIELDS)
};

} // namespace client_server_protocol
