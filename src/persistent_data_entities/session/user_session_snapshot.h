#pragma once

#include "persistent_data_entities/session/user_session_snapshot_properties.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// The stored form of a session that survives a restart (mobile sessions with
// a device token and web sessions).
class UserSessionSnapshot
{
public:
    // The null snapshot.
    UserSessionSnapshot() = default;
    UserSessionSnapshot(const QByteArray &userSessionId, qint64 userId,
                        const UserSessionSnapshotProperties &properties, qint64 lastAccessedByClientUtcMillis);

    bool isNull() const { return m_isNull; }
    const QByteArray &userSessionId() const { return m_userSessionId; }
    qint64 userId() const { return m_userId; }
    const UserSessionSnapshotProperties &properties() const { return m_properties; }
    // The last time the client used the session, UTC milliseconds.
    qint64 lastAccessedByClientUtcMillis() const { return m_lastAccessedByClientUtcMillis; }

private:
    bool m_isNull = true;
    QByteArray m_userSessionId;
    qint64 m_userId = 0;
    UserSessionSnapshotProperties m_properties;
    qint64 m_lastAccessedByClientUtcMillis = 0;
};
