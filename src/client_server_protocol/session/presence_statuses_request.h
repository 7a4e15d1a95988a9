#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_PRESENCE_STATUSES_REQUEST_FIELDS(F) \
    /* none without a second argument */                           \
    F(userIds, OptionalIdSet)

namespace client_server_protocol {

// Asks for the presence status of users. Answered by PresenceStatusesResponse.
//
// Arguments: Int32 request id, Int64List user ids (optional on reading).
class PresenceStatusesRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(PresenceStatusesRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_PRESENCE_STATUSES_REQUEST_FIELDS)
};

} // namespace client_server_protocol
