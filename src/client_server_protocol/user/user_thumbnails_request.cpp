/*
 * Defines UserThumbnailsRequest's message members from its one field, the set of user ids.
 */
#include "client_server_protocol/user/user_thumbnails_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserThumbnailsRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_USER_THUMBNAILS_REQUEST_FIELDS)

} // namespace client_server_protocol
