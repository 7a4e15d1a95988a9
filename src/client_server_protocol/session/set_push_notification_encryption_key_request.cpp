/*
 * Expands the shared message-definition macro for SetPushNotificationEncryptionKeyRequest, with
 * the Request kind and the field list from its header.
 */
#include "client_server_protocol/session/set_push_notification_encryption_key_request.h"

namespace client_server_protocol {

// Uses the same kind and field list as the header's CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS line,
// which must stay in step with it.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetPushNotificationEncryptionKeyRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_PUSH_NOTIFICATION_ENCRYPTION_KEY_REQUEST_FIELDS)

} // namespace client_server_protocol
