#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/media/svc_video_frame_event.h"
#include "client_server_protocol/media/transmit_svc_video_frame_response.h"
#include "kestro_server_core/svc_video_quality_manager.h"
#include "kestro_server_core/user_session.h"
#include "network_message_processor/impl/handlers/media/intercom_video_recipients.h"
#include "network_message_processor/impl/handlers/media/session_connections.h"

#include <QtCore/QDateTime>

namespace network_message_processor_impl {

// Relays a scalable video frame to the sessions watching the sender's stream,
// each cut to the layers that receiver's quality manager allows; a receiver
// too far behind gets nothing. Answers with the server's UTC time.
client_server_protocol::Response *TransmitSvcVideoFrameRequestHandler::handle()
{
    if (UserSession *sender = userSession()) {
        for (UserSession *receiver : intercomVideoRecipients(server(), sender)) {
            client_server_protocol::SvcVideoFrameEvent event;
            receiver->svcVideoQualityManager()->prepareSvcVideoFrameEvent(sender, m_request.svcVideoFrame(), &event);
            if (!event.isNull()) {
                sendToEveryConnectionOfSession(server(), receiver->userSessionId(), event);
            }
        }
    }
    return new client_server_protocol::TransmitSvcVideoFrameResponse(m_request.requestId(),
                                                                     QDateTime::currentMSecsSinceEpoch());
}

} // namespace network_message_processor_impl
