/*
 * Expands the shared message macro for the deleted event over its single field, the text message
 * id.
 */
#include "client_server_protocol/text_message/text_message_deleted_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(TextMessageDeletedEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_TEXT_MESSAGE_DELETED_EVENT_FIELDS)

} // namespace client_server_protocol
