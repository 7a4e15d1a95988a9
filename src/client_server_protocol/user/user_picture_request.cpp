/*
 * Defines UserPictureRequest's message members from its user id and last-modified time fields.
 */
#include "client_server_protocol/user/user_picture_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserPictureRequest, Request, CLIENT_SERVER_PROTOCOL_USER_PICTURE_REQUEST_FIELDS)

} // namespace client_server_protocol
