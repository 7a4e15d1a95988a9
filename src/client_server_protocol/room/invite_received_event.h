#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/id_pair_event.h"

namespace client_server_protocol {

// Tells the invited user of an invitation into a room. The server never
// sends it.
//
// Arguments: Int64 room id, Int64 sender (inviting) user id.
class InviteReceivedEvent : public IdPairEvent<InviteReceivedEvent, NetworkMessageType::InviteReceivedEvent>
{
public:
    static constexpr char kFirstIdLabel[] = "m_roomId";
    static constexpr char kSecondIdLabel[] = "m_senderUserId";

    using IdPairEvent::IdPairEvent;

    qint64 roomId() const { return firstId(); }
    qint64 senderUserId() const { return secondId(); }
};

} // namespace client_server_protocol
