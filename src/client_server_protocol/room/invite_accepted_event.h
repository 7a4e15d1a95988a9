#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/id_pair_event.h"

namespace client_server_protocol {

// Tells the inviting user that the invited user accepted. The server never
// sends it.
//
// Arguments: Int64 room id, Int64 recipient (invited) user id.
class InviteAcceptedEvent : public IdPairEvent<InviteAcceptedEvent, NetworkMessageType::InviteAcceptedEvent>
{
public:
    static constexpr char kFirstIdLabel[] = "m_roomId";
    static constexpr char kSecondIdLabel[] = "m_recipientUserId";

    using IdPairEvent::IdPairEvent;

    qint64 roomId() const { return firstId(); }
    qint64 recipientUserId() const { return secondId(); }
};

} // namespace client_server_protocol
