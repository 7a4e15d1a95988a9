#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/id_pair_request.h"

namespace client_server_protocol {

// Ends a user's membership of a public room.
//
// Arguments: Int32 request id, Int64 user id, Int64 room id (the user first).
class RemoveUserFromPublicRoomRequest
    : public IdPairRequest<RemoveUserFromPublicRoomRequest, NetworkMessageType::RemoveUserFromPublicRoomRequest,
                           RequestIdInText::No>
{
public:
    static constexpr char kFirstIdLabel[] = "m_userId";
    static constexpr char kSecondIdLabel[] = "m_roomId";

    using IdPairRequest::IdPairRequest;

    qint64 userId() const { return firstId(); }
    qint64 roomId() const { return secondId(); }
};

class RemoveUserFromPublicRoomResponse
    : public FieldlessResponse<RemoveUserFromPublicRoomResponse, NetworkMessageType::RemoveUserFromPublicRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
