#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_USERS_BY_USER_IDS_REQUEST_FIELDS(F) \
    F(userIds, IdSet)

namespace client_server_protocol {

// Asks for the users of the given ids. Answered by UsersByUserIdsResponse.
//
// Arguments: Int32 request id, Int64List user ids (written ascending).
class UsersByUserIdsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UsersByUserIdsRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_USERS_BY_USER_IDS_REQUEST_FIELDS)
};

} // namespace client_server_protocol
