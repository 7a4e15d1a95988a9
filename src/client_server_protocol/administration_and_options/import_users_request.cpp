/*
 * Defines ImportUsersRequest's members from its field list, whose single field holds the users to
 * import.
 */
#include "client_server_protocol/administration_and_options/import_users_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ImportUsersRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_IMPORT_USERS_REQUEST_FIELDS)

} // namespace client_server_protocol
