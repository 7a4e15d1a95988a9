/*
 * Picks the sessions that should receive a sender's intercom video: sessions in the rooms the
 * sender streams to, kept only if they also watch at least one of those rooms. The sender's own
 * sessions pass this filter only with video echo on.
 */
#include "network_message_processor/impl/handlers/media/intercom_video_recipients.h"

#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"

#include <algorithm>

namespace network_message_processor_impl {

QList<UserSession *> intercomVideoRecipients(KestroServer *server, const UserSession *sender)
{
    const QList<qint64> &streamedRoomIds = sender->userIntercomSummary().peersToStreamCameraTo().roomIds();
    // Nothing is being streamed, so no session is fetched.
    if (streamedRoomIds.isEmpty()) {
        return {};
    }
    const bool isEchoEnabled = sender->userSessionSettings().isVideoEchoEnabled();
    QList<UserSession *> recipients = server->userSessionPool()->userSessionsByRoomIds(streamedRoomIds);
    recipients.removeIf([&](const UserSession *session) {
        if (session == sender && !isEchoEnabled) {
            return true;
        }
        const QList<qint64> &watchedRoomIds = session->userIntercomSummary().peersToReceiveCameraFrom().roomIds();
        // When streaming to rooms 5 and 7, a session watching only room 7 stays and one watching
        // only room 9 is dropped.
        return std::none_of(watchedRoomIds.cbegin(), watchedRoomIds.cend(),
                            [&](qint64 roomId) { return streamedRoomIds.contains(roomId); });
    });
    return recipients;
}

} // namespace network_message_processor_impl
