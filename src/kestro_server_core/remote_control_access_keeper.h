#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QObject>

class KestroServer;

// The remote-control grants of one session's shared screen: per room, the
// users allowed to control it. It tells those users when a room's set
// changes (a RemoteControlEnabledEvent with the set, or an empty list to
// those who lost the grant), repeats the grants to a granted user's new
// session, and withdraws every grant when its session ends.
//
// Owned by its UserSession, which deletes it; it keeps a reference to the
// session's id and must not outlive it. Its pool connections and its queued
// announcement are bound to it, so nothing runs after it is gone. Main thread
// only; grants live in memory only.
class RemoteControlAccessKeeper : public QObject
{
public:
    RemoteControlAccessKeeper(KestroServer *server, const QByteArray &userSessionId);

    // Replaces the room's set; an empty set withdraws the room's grant.
    void setRemoteControlEnabled(qint64 roomId, const FlatSet<qint64> &enabledUserIds);
    // Withdraws the room's grant (the screen sharing there finished).
    void disableRemoteControlInRoom(qint64 roomId);
    bool isRemoteControlEnabled(qint64 userId, qint64 roomId) const;

private:
    void sendRemoteControlEnabledEventsToUserSession(const QByteArray &userSessionId);
    void disableRemoteControlInAllRooms();
    // The user of this keeper's session: found in the pool, or remembered at
    // the session's end (which takes it out of the pool); -1 otherwise.
    qint64 allowingUserId() const;
    // The event to every connection of every user in userIds, each once.
    void send(qint64 roomId, const FlatSet<qint64> &enabledUserIds, const FlatSet<qint64> &userIds) const;

    KestroServer *m_server;
    const QByteArray &m_userSessionId;
    qint64 m_endedSessionUserId = -1;
    // A room has an entry only while its set is not empty.
    QMap<qint64, FlatSet<qint64>> m_enabledUserIdsByRoomId;
};
