#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_REMOTE_CONTROL_ENABLED_EVENT_FIELDS(F) \
    F(allowerUserId, Int64WithNull<-1>)                               \
    F(roomId, Int64WithNull<-1>)                                      \
    F(enabledUserIds, IdSetShownBracketed)

namespace client_server_protocol {

// The complete list of users who may now control a publisher's shared screen
// in a room; empty when the receiving user's control has ended.
//
// Arguments: Int64 allower (publisher) user id, -1 when the granting session
// is gone; Int64 room id; Int64List user ids (ascending).
class RemoteControlEnabledEvent : public NetworkMessage
{
    // Read in sequence; the ids are sorted and rid of repeats. A failed read
    // logs the reader's error text alone at critical level (no argument list)
    // and gives the null event. Further arguments are ignored.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(RemoteControlEnabledEvent, EventWithIsNullLabel,
                                          CLIENT_SERVER_PROTOCOL_REMOTE_CONTROL_ENABLED_EVENT_FIELDS)
};

} // namespace client_server_protocol
