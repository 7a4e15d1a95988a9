/*
 * Defines AttachmentDeletedEvent's members from its one-field list on the Event base, so no
 * request id travels.
 */
#include "client_server_protocol/attachment/attachment_deleted_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AttachmentDeletedEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_ATTACHMENT_DELETED_EVENT_FIELDS)

} // namespace client_server_protocol
