/*
 * Defines SetUserAdminRoleRequest from its field list (user id, then admin flag), using the
 * RequestWithoutIdInText base variant.
 */
#include "client_server_protocol/administration_and_options/set_user_admin_role_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserAdminRoleRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_ADMIN_ROLE_REQUEST_FIELDS)

} // namespace client_server_protocol
