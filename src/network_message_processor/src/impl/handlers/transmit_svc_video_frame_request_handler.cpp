#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "client_server_protocol/src/svc_video_frame_event.h"
#include "client_server_protocol/src/transmit_svc_video_frame_response.h"
#include "kestro_server_core/src/svc_video_quality_manager.h"
#include "kestro_server_core/src/user_session.h"
#include "network_message_processor/src/impl/handlers/intercom_video_recipients.h"
#include "network_message_processor/src/impl/handlers/session_connections.h"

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
