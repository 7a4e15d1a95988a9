/*
 * Handles a nudge request. The room's member set filters the requested user ids, and each kept
 * user's connections get a NudgeEvent. Pushes then go to that room's sessions of the same users.
 * The push path runs only when the server has a push sender, and it reads the server id once for
 * all pushes.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/media/nudge_event.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/push/push_notification_builders.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "push_notification_sender/push_notification_sender.h"

namespace network_message_processor_impl {

namespace {

// Builds one nudge push from the receiving session's client type, device token, certificate flag
// and encryption key, together with the sender and the room, and hands it to the push sender.
void sendNudgePushNotification(KestroServer *server, const QByteArray &serverId, qint64 roomId, qint64 senderUserId,
                               const UserSession *session)
{
    PushNotificationSender *sender = server->pushNotificationSender();
    if (!sender) {
        return;
    }
    sender->sendNudgePushNotification(createNudgePushNotification(
        session->clientType(), server->engine(), session->clientDeviceToken(), serverId, senderUserId,
        session->userId(), roomId, session->isClientSignedByProductionCertificate(),
        session->pushNotificationEncryptionKey()));
}

// Every session of the nudged members with a client device token, connected or not.
void sendNudgePushNotifications(KestroServer *server, qint64 roomId, qint64 senderUserId,
                                const FlatSet<qint64> &userIds)
{
    // With no push sender there is nothing to push, and the server id lookup is skipped.
    if (!server->pushNotificationSender()) {
        return;
    }
    const QByteArray serverId = server->engine()->serverPropertyEngine()->serverId();
    // Sessions are looked up by the room, and only those belonging to nudged users are pushed.
    const QList<UserSession *> sessions = server->userSessionPool()->userSessionsByRoomIds({roomId});
    for (const UserSession *session : sessions) {
        // A session without a device token can't be pushed. Sessions of members who were not
        // nudged are skipped.
        if (!session->clientDeviceToken().isEmpty() && userIds.contains(session->userId())) {
            sendNudgePushNotification(server, serverId, roomId, senderUserId, session);
        }
    }
}

} // namespace

// Nudges the listed members of the room: a NudgeEvent to each of their connections, a nudge push to each of their sessions with a device token. Others listed are skipped without an error.
client_server_protocol::Response *SendNudgeRequestHandler::handle()
{
    const FlatSet<qint64> members = server()->engine()->userToRoomRelationEngine()->userIdsByRoomId(m_request.roomId());
    const client_server_protocol::NudgeEvent event(m_request.roomId(), userId());
    FlatSet<qint64> nudged;
    TcpConnectionFinder finder(server());
    // An id outside the room gets neither an event nor a push, and it adds no error to the answer.
    for (qint64 id : m_request.userIds().values()) {
        if (members.contains(id)) {
            nudged.insert(id);
            finder.tcpConnectionsByUserId(id).sendToAll(event);
        }
    }
    // Pushes follow the events and go only to the users actually nudged.
    sendNudgePushNotifications(server(), m_request.roomId(), userId(), nudged);
    return new client_server_protocol::SendNudgeResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
