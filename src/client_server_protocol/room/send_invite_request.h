#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/id_pair_request.h"

namespace client_server_protocol {

// Invites a user into a room. The server has no handler for it and answers
// with a ServerErrorEvent; SendInviteResponse exists for the protocol's sake.
//
// Arguments: Int32 request id, Int64 room id, Int64 recipient user id.
class SendInviteRequest
    : public IdPairRequest<SendInviteRequest, NetworkMessageType::SendInviteRequest, RequestIdInText::Yes>
{
public:
    static constexpr char kFirstIdLabel[] = "m_roomId";
    static constexpr char kSecondIdLabel[] = "m_recipientUserId";

    using IdPairRequest::IdPairRequest;

    qint64 roomId() const { return firstId(); }
    qint64 recipientUserId() const { return secondId(); }
};

class SendInviteResponse : public FieldlessResponse<SendInviteResponse, NetworkMessageType::SendInviteResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
