/*
 * Builds each user's intercom summary as the union of the summaries of all their live sessions,
 * and sends it to users who share a room with them. A change to one session's summary, signalled
 * by the pool, triggers a fresh union and a broadcast. Ending a session clears that session's
 * summary, which raises the same signal, so the ended session's rooms drop out of what others see.
 */
#include "kestro_server_core/intercom_summary_manager.h"

#include "client_server_protocol/media/user_intercom_summary_updated_event.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

IntercomSummaryManager::IntercomSummaryManager(KestroServer *server)
    : QObject(server)
    , m_server(server)
{
    const UserSessionPool *userSessionPool = m_server->userSessionPool();
    connect(userSessionPool, &UserSessionPool::userSessionEnded, this, &IntercomSummaryManager::onUserSessionEnded);
    connect(userSessionPool, &UserSessionPool::userSessionUserIntercomSummaryChanged, this,
            &IntercomSummaryManager::onUserSessionUserIntercomSummaryChanged);
}

IntercomSummaryManager::~IntercomSummaryManager() = default;

// Each set is a union over the user's sessions, with duplicates removed. Example: one session
// receives audio from rooms 3 and 5, another from 5 and 7, and the user's summary lists rooms 3, 5
// and 7 once each.
UserIntercomSummary IntercomSummaryManager::userIntercomSummary(qint64 userId) const
{
    FlatSet<qint64> listen;
    FlatSet<qint64> talk;
    FlatSet<qint64> watchVideo;
    FlatSet<qint64> streamVideo;
    const auto unite = [](FlatSet<qint64> *united, const IntercomPeers &peers) {
        for (qint64 roomId : peers.roomIds()) {
            united->insert(roomId);
        }
    };
    for (const UserSession *userSession : m_server->userSessionPool()->userSessionsByUserId(userId)) {
        const UserIntercomSummary &summary = userSession->userIntercomSummary();
        unite(&listen, summary.peersToReceiveAudioFrom());
        unite(&talk, summary.peersToStreamAudioTo());
        unite(&watchVideo, summary.peersToReceiveCameraFrom());
        unite(&streamVideo, summary.peersToStreamCameraTo());
    }
    return UserIntercomSummary(userId, IntercomPeers(listen.values()), IntercomPeers(talk.values()),
                               IntercomPeers(watchVideo.values()), IntercomPeers(streamVideo.values()));
}

void IntercomSummaryManager::onUserSessionEnded(UserSession *userSession)
{
    // A change when the session was in an intercom: its rooms leave the
    // user's union through the change signal.
    userSession->setUserIntercomSummary(UserIntercomSummary(userSession->userId(), IntercomPeers(), IntercomPeers(),
                                                            IntercomPeers(), IntercomPeers()));
}

void IntercomSummaryManager::onUserSessionUserIntercomSummaryChanged(UserSession *userSession)
{
    const qint64 userId = userSession->userId();
    // The event carries the whole user's union, not the changed session's own summary, so a user's
    // other devices stay represented.
    const client_server_protocol::UserIntercomSummaryUpdatedEvent event(userIntercomSummary(userId));
    TcpConnectionFinder(m_server).tcpConnectionsOfUsersWithMutualRooms(userId).sendToAll(event);
}
