/*
 * Defines SetPersonalGlobalPermissionsRequest through the shared message macro, driven by the same
 * field list as the header's declaration.
 */
#include "client_server_protocol/permissions/set_personal_global_permissions_request.h"

namespace client_server_protocol {

// Because the header's field list feeds both this and the declaration, the user id and the
// permissions layer keep the same order in both.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetPersonalGlobalPermissionsRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_PERSONAL_GLOBAL_PERMISSIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
