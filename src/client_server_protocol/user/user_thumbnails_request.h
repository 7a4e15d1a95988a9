#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_USER_THUMBNAILS_REQUEST_FIELDS(F) \
    F(userIds, IdSetShownBySize)

namespace client_server_protocol {

// Asks for the thumbnails of the given users. Answered by
// UserThumbnailsResponse. The web API builds one too, for a single user.
//
// Arguments: Int32 request id, Int64List user ids (written ascending).
class UserThumbnailsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserThumbnailsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_USER_THUMBNAILS_REQUEST_FIELDS)
};

} // namespace client_server_protocol
