#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/id_pair_request.h"

namespace client_server_protocol {

// Declines the invitation into a room sent by a user. The server has no
// handler for it and answers with a ServerErrorEvent; DeclineInviteResponse
// exists for the protocol's sake.
//
// Arguments: Int32 request id, Int64 room id, Int64 sender (inviting) user id.
class DeclineInviteRequest
    : public IdPairRequest<DeclineInviteRequest, NetworkMessageType::DeclineInviteRequest, RequestIdInText::Yes>
{
public:
    static constexpr char kFirstIdLabel[] = "m_roomId";
    static constexpr char kSecondIdLabel[] = "m_senderUserId";

    using IdPairRequest::IdPairRequest;

    qint64 roomId() const { return firstId(); }
    qint64 senderUserId() const { return secondId(); }
};

class DeclineInviteResponse : public FieldlessResponse<DeclineInviteResponse, NetworkMessageType::DeclineInviteResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
