#pragma once

#include "persistent_data_entities/presence/presence_status.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QtGlobal>

class KestroServer;
class TcpConnection;
class UserSession;

// Decides the presence status other users see for each user and announces
// every change (PresenceStatusChangedEvent, one entry) to the administrators
// and the users sharing a room with the user. The status comes from the
// user's choice and the state of the user's sessions:
//   no session                                   Offline
//   a chosen status other than Available         the choice
//   every session idle or without a connection   Away
//   listening or talking in an audio intercom    BusyMeeting
//   otherwise                                    Available
// Every trigger only queues a refresh (a zero-delay timer bound to the
// manager), so that the refresh sees the finished change. Memory only; the
// choices and last statuses outlive the sessions.
//
// Main thread only.
class PresenceStatusManager : public QObject
{
    Q_OBJECT

public:
    // The server is the parent; its session and connection pools must exist.
    explicit PresenceStatusManager(KestroServer *server);
    ~PresenceStatusManager() override;

    // Stores the user's choice and queues a refresh.
    void setSelectedPresenceStatus(qint64 userId, const PresenceStatus &presenceStatus);
    // The last computed status; for a user never computed, computes and
    // stores it without announcing.
    PresenceStatus finalPresenceStatus(qint64 userId);
    // The rule above; changes nothing.
    PresenceStatus computeFinalPresenceStatus(qint64 userId) const;
    bool isEveryUserSessionIsIdleOrNoConnections(const QList<UserSession *> &userSessions) const;

public slots:
    void onUserSessionIdSet(TcpConnection *connection);
    void scheduleRefresh(UserSession *userSession);
    void scheduleRefreshByUserId(qint64 userId);
    // Recomputes, stores and announces a change.
    void refreshFinalPresenceStatus(qint64 userId);

private:
    KestroServer *m_server;
    // A user without an entry chose Available.
    QHash<qint64, PresenceStatus> m_selectedPresenceStatuses;
    // A user without an entry is Offline.
    QHash<qint64, PresenceStatus> m_finalPresenceStatuses;
};
