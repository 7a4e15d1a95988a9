#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_DELETE_USER_SESSION_REQUEST_FIELDS(F) \
    F(userSessionIdHash, BytesShownAsHex)

namespace client_server_protocol {

// Ends a session of the requesting user (or, for an administrator, of any
// user), named by the 16-byte hash of its id. Answered by
// DeleteUserSessionResponse.
//
// Arguments: Int32 request id, ByteArray session id hash.
class DeleteUserSessionRequest : public Request
{
    // In sequence. A failed read logs the reader's error text alone ("Cannot
    // read QByteArray by index 1") at critical level and gives the null
    // request. The text labels the hash "userSessionIdHash".
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(DeleteUserSessionRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_DELETE_USER_SESSION_REQUEST_FIELDS)
};

class DeleteUserSessionResponse
    : public FieldlessResponse<DeleteUserSessionResponse, NetworkMessageType::DeleteUserSessionResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
