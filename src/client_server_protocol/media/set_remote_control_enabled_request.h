#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_SET_REMOTE_CONTROL_ENABLED_REQUEST_FIELDS(F) \
    F(roomId, Int64WithNull<-1>)                                            \
    F(enabledUserIds, IdSetShownBracketed)

namespace client_server_protocol {

// The publisher names every user who may control its shared screen in a room;
// the list replaces the previous one, an empty one ends the grant. Answered
// by SetRemoteControlEnabledResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64List user ids (written
// ascending).
class SetRemoteControlEnabledRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetRemoteControlEnabledRequest, RequestWithIsNullLabel,
                                          CLIENT_SERVER_PROTOCOL_SET_REMOTE_CONTROL_ENABLED_REQUEST_FIELDS)
};

class SetRemoteControlEnabledResponse
    : public FieldlessResponse<SetRemoteControlEnabledResponse, NetworkMessageType::SetRemoteControlEnabledResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
