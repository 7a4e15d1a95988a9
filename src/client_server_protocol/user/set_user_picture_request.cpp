/*
 * Defines SetUserPictureRequest's generated members with the RequestWithoutIdInText kind and its
 * fields macro.
 */
#include "client_server_protocol/user/set_user_picture_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserPictureRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_PICTURE_REQUEST_FIELDS)

} // namespace client_server_protocol
