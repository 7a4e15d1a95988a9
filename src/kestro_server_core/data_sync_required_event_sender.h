#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QSet>

class GreenTimer;
class KestroServer;

// Coalesces the requests that users must resynchronise into one
// DataSyncRequiredEvent per session of each named user, sent once no request
// has come for 100 ms, or at the latest 1000 ms after the oldest pending
// request, so that a steady stream of requests cannot postpone it forever.
// Users without a session get nothing and are forgotten. Destroying the
// sender drops what is pending.
//
// Main thread only.
class DataSyncRequiredEventSender : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kQuietIntervalMillis = 100;
    static constexpr qint64 kMaxDelayMillis = 1000;

    DataSyncRequiredEventSender(KestroServer *server, QObject *parent);

    // Adds the ids to the pending set; while the set is not empty (even when
    // ids is), the flush is pushed to 100 ms from now, but never beyond the
    // latest time of the oldest pending request.
    void addUserIds(const FlatSet<qint64> &userIds);

    // How many users wait for the next flush.
    int pendingCount() const { return int(m_pendingUserIds.size()); }

public slots:
    // Sends the event to every session of the pending users and empties the set.
    void onService();

private:
    KestroServer *m_server;
    QSet<qint64> m_pendingUserIds;
    GreenTimer *m_timer;
    // Runs from the request that made the pending set non-empty.
    QElapsedTimer m_oldestPendingRequest;
};
