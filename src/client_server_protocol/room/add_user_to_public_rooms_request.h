#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_ADD_USER_TO_PUBLIC_ROOMS_REQUEST_FIELDS(F) \
    F(userId, Int64)                                                      \
    F(roomIds, IdSet)

namespace client_server_protocol {

// Makes a user a member of several public rooms at once. Answered by
// AddUserToPublicRoomsResponse.
//
// Arguments: Int32 request id, Int64 user id, Int64List room ids (written
// ascending).
class AddUserToPublicRoomsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AddUserToPublicRoomsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_ADD_USER_TO_PUBLIC_ROOMS_REQUEST_FIELDS)
};

} // namespace client_server_protocol
