#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

#define CLIENT_SERVER_PROTOCOL_SET_IDLE_STATE_REQUEST_FIELDS(F) \
    F(isIdleState, Bool)

namespace client_server_protocol {

// Tells whether the user is idle at the requesting client.
//
// Arguments: Int32 request id, Bool idle.
class SetIdleStateRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetIdleStateRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_IDLE_STATE_REQUEST_FIELDS)
};

class SetIdleStateResponse : public FieldlessResponse<SetIdleStateResponse, NetworkMessageType::SetIdleStateResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
