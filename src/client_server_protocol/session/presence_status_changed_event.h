#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/presence_status_map_field.h"
#include "persistent_data_entities/presence/presence_status.h"

#define CLIENT_SERVER_PROTOCOL_PRESENCE_STATUS_CHANGED_EVENT_FIELDS(F) \
    F(presenceStatuses, PresenceStatusMap)

namespace client_server_protocol {

// A user's final presence status changed; the server sends one entry, that
// user and the new status.
//
// Argument: ByteArray presence records, as in PresenceStatusesResponse.
class PresenceStatusChangedEvent : public NetworkMessage
{
    // The text: "[Null]" for the null event, else only the statuses.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(PresenceStatusChangedEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_PRESENCE_STATUS_CHANGED_EVENT_FIELDS)
};

} // namespace client_server_protocol
