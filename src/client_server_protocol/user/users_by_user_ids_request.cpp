#include "client_server_protocol/user/users_by_user_ids_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UsersByUserIdsRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_USERS_BY_USER_IDS_REQUEST_FIELDS)

} // namespace client_server_protocol
