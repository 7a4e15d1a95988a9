#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/presence_status_map_field.h"
#include "persistent_data_entities/presence/presence_status.h"

#define CLIENT_SERVER_PROTOCOL_PRESENCE_STATUSES_RESPONSE_FIELDS(F) \
    F(presenceStatuses, PresenceStatusMap)

namespace client_server_protocol {

// The final presence status of each user asked for whom the requester may see.
// No ResponseError travels.
//
// Arguments: Int32 request id, ByteArray presence records (9 bytes per user:
// Int64 little-endian user id, status byte), ascending user id.
class PresenceStatusesResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(PresenceStatusesResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_PRESENCE_STATUSES_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
