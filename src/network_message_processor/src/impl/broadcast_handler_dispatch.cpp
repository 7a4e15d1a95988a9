/*
 * Routes a decoded network message to the static handle function of its handler class, chosen by
 * the message's type id. The set of types comes from the
 * NETWORK_MESSAGE_PROCESSOR_BROADCAST_HANDLERS list macro, and each entry expands into one switch
 * case.
 */
#include "network_message_processor/src/impl/broadcast_handler_dispatch.h"

#include "client_server_protocol/src/network_message.h"
#include "network_message_processor/src/impl/handlers/attachment_checksum_calculation_progress_broadcast_handler.h"
#include "network_message_processor/src/impl/handlers/camera_snapshot_broadcast_handler.h"
#include "network_message_processor/src/impl/handlers/notify_screen_sharing_finished_command_handler.h"
#include "network_message_processor/src/impl/handlers/remote_user_input_event_handler.h"
#include "network_message_processor/src/impl/handlers/svc_video_frame_event_confirmation_command_handler.h"
#include "network_message_processor/src/impl/handlers/typing_state_broadcast_handler.h"
#include "network_message_processor/src/impl/request_handler_table.h"

namespace network_message_processor_impl {

bool dispatchToBroadcastHandler(const client_server_protocol::NetworkMessage &message, KestroServer *server,
                                UserSession *session, TcpConnection *connection)
{
    // A decoded message is of the class its type id names.
#define NETWORK_MESSAGE_PROCESSOR_BROADCAST_CASE(Name)                                                       \
    case client_server_protocol::NetworkMessageType::Name:                                                   \
        Name##Handler::handle(static_cast<const client_server_protocol::Name &>(message), server, session, \
                              connection);                                                                   \
        return true;
    // Each case casts the message to the class its type names and calls NameHandler::handle with
    // the server, session and connection. It then reports true whatever that handler did.
    switch (message.type().value()) {
        NETWORK_MESSAGE_PROCESSOR_BROADCAST_HANDLERS(NETWORK_MESSAGE_PROCESSOR_BROADCAST_CASE)
    default:
        // False means no handler is listed for this type, and nothing has been done with the
        // message.
        return false;
    }
#undef NETWORK_MESSAGE_PROCESSOR_BROADCAST_CASE
}

} // namespace network_message_processor_impl
