/*
 * Declares the request that sets a chosen presence status, along with its fieldless reply; each is
 * bound to its own message type.
 */
#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/presence/presence_status.h"

// The second Enum8 argument, Undefined, is this field's fallback value, as Unknown is for the
// client type in LoginRequest.
#define CLIENT_SERVER_PROTOCOL_SET_PRESENCE_STATUS_REQUEST_FIELDS(F)    \
    F(presenceStatus, Enum8<PresenceStatus, PresenceStatus::Undefined>)

namespace client_server_protocol {

// Sets the presence status that the user chose.
//
// Arguments: Int32 request id, Int8 presence status.
class SetPresenceStatusRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetPresenceStatusRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_PRESENCE_STATUS_REQUEST_FIELDS)
};

// Only the inherited constructors are used; the reply carries nothing beyond what
// FieldlessResponse provides.
class SetPresenceStatusResponse
    : public FieldlessResponse<SetPresenceStatusResponse, NetworkMessageType::SetPresenceStatusResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
