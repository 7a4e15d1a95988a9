#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/id_pair_request.h"

namespace client_server_protocol {

// Makes a user a member of a public room.
//
// Arguments: Int32 request id, Int64 user id, Int64 room id (the user first).
class AddUserToPublicRoomRequest
    : public IdPairRequest<AddUserToPublicRoomRequest, NetworkMessageType::AddUserToPublicRoomRequest,
                           RequestIdInText::No>
{
public:
    static constexpr char kFirstIdLabel[] = "m_userId";
    static constexpr char kSecondIdLabel[] = "m_roomId";

    using IdPairRequest::IdPairRequest;

    qint64 userId() const { return firstId(); }
    qint64 roomId() const { return secondId(); }
};

class AddUserToPublicRoomResponse
    : public FieldlessResponse<AddUserToPublicRoomResponse, NetworkMessageType::AddUserToPublicRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
