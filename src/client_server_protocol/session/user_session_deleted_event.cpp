/*
 * Expands the shared message-definition macro for UserSessionDeletedEvent, with the Event kind and
 * its field list.
 */
#include "client_server_protocol/session/user_session_deleted_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserSessionDeletedEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_USER_SESSION_DELETED_EVENT_FIELDS)

} // namespace client_server_protocol
