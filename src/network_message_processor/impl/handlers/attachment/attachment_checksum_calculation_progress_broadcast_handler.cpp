/*
 * Relays a checksum-calculation progress broadcast to the connections of the room that owns the
 * attachment. The sending session and connection are not used.
 */
#include "network_message_processor/impl/handlers/attachment/attachment_checksum_calculation_progress_broadcast_handler.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "persistent_data_entities/attachment/attachment.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

void AttachmentChecksumCalculationProgressBroadcastHandler::handle(
    const client_server_protocol::AttachmentChecksumCalculationProgressBroadcast &message, KestroServer *server,
    UserSession *, TcpConnection *)
{
    const Attachment attachment =
        server->engine()->attachmentEngine()->findAttachmentByAttachmentId(message.attachmentId());
    // An unknown attachment id is only logged, and nothing is relayed.
    if (attachment.isNull()) {
        qCritical() << "Attachment not fount by attachmentId=" << message.attachmentId();
        return;
    }
    // The message goes out unchanged. The room comes from the stored attachment, not from the
    // message.
    TcpConnectionFinder(server).tcpConnectionsByRoomId(attachment.roomId()).sendToAll(message);
}

} // namespace network_message_processor_impl
