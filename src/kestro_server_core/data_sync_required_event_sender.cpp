/*
 * Batches resync requests in a set with one single-shot timer, which each non-empty addUserIds
 * restarts. When the timer fires, onService empties the set and sends one DataSyncRequiredEvent to
 * every connection of each user in it.
 */
#include "kestro_server_core/data_sync_required_event_sender.h"

#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <algorithm>
#include <utility>

DataSyncRequiredEventSender::DataSyncRequiredEventSender(KestroServer *server, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_timer(new GreenTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &GreenTimer::timeout, this, &DataSyncRequiredEventSender::onService);
}

// Duplicate ids add nothing; when both the set and userIds are empty, no timer is started.
void DataSyncRequiredEventSender::addUserIds(const FlatSet<qint64> &userIds)
{
    const bool wasEmpty = m_pendingUserIds.isEmpty();
    for (qint64 userId : userIds.values()) {
        m_pendingUserIds.insert(userId);
    }
    if (m_pendingUserIds.isEmpty()) {
        return;
    }
    if (wasEmpty) {
        // The oldest-request clock restarts only when the set goes from empty to non-empty.
        m_oldestPendingRequest.start();
    }
    // The rest of the oldest request's budget: after 950 ms it is 50, so the timer gets 50 instead
    // of 100; past 1000 ms it is 0 and the flush comes on the next event-loop turn.
    const qint64 untilLatest = std::max<qint64>(0, kMaxDelayMillis - m_oldestPendingRequest.elapsed());
    m_timer->start(std::min(kQuietIntervalMillis, untilLatest));
}

void DataSyncRequiredEventSender::onService()
{
    const client_server_protocol::DataSyncRequiredEvent event(false);
    const TcpConnectionFinder finder(m_server);
    // Taken first: a send cannot re-enter, but the set must be empty for
    // whatever the next turn adds.
    const QSet<qint64> userIds = std::exchange(m_pendingUserIds, {});
    // onService is a public slot and may run while the timer is still armed; stopping it avoids a
    // later pass over an empty set.
    m_timer->stop();
    for (qint64 userId : userIds) {
        finder.tcpConnectionsByUserId(userId).sendToAll(event);
    }
}
