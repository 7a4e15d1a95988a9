#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_TYPING_STATE_BROADCAST_FIELDS(F) \
    F(userId, Int64)                                            \
    F(roomId, Int64)                                            \
    F(isTyping, Bool)                                           \
    /* left out when not editing; 0 in the null broadcast */    \
    F(editingTextMessageId, OmittableInt64<kNotEditing>)

namespace client_server_protocol {

// A user started or stopped typing in a room, possibly editing an existing
// message. Sent by a client; the server relays the message as read to the
// other connections of the room's members.
//
// Arguments: Int64 user id, Int64 room id, Bool typing, then Int64 id of the
// message being edited, written only when there is one.
class TypingStateBroadcast : public NetworkMessage
{
public:
    // The id that stands for "no message is being edited".
    static constexpr qint64 kNotEditing = -1;

    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(TypingStateBroadcast, Event,
                                          CLIENT_SERVER_PROTOCOL_TYPING_STATE_BROADCAST_FIELDS)
};

} // namespace client_server_protocol
