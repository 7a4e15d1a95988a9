/*
 * Defines UpdateAttachmentStateRequest's members from its field list on the plain Request base,
 * the state travelling as one Int8.
 */
#include "client_server_protocol/attachment/update_attachment_state_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UpdateAttachmentStateRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_UPDATE_ATTACHMENT_STATE_REQUEST_FIELDS)

} // namespace client_server_protocol
