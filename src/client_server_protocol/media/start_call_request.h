#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

#define CLIENT_SERVER_PROTOCOL_START_CALL_REQUEST_FIELDS(F) \
    F(callId, BytesShownAsHex)                              \
    F(roomId, Int64)                                        \
    F(calleeUserId, Int64)

namespace client_server_protocol {

// The caller starts a call to a user in a room, under a call id of its own
// choosing. Answered by StartCallResponse; the callee's sessions get
// IncomingCallEvent.
//
// Arguments: Int32 request id, ByteArray call id, Int64 room id, Int64 callee
// user id.
class StartCallRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(StartCallRequest, Request, CLIENT_SERVER_PROTOCOL_START_CALL_REQUEST_FIELDS)
};

class StartCallResponse : public FieldlessResponse<StartCallResponse, NetworkMessageType::StartCallResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
