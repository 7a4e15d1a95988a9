/*
 * Defines UserSessionSnapshot's filled constructor, which clears the null flag that a
 * default-built snapshot keeps set.
 */
#include "persistent_data_entities/session/user_session_snapshot.h"

UserSessionSnapshot::UserSessionSnapshot(const QByteArray &userSessionId, qint64 userId,
                                         const UserSessionSnapshotProperties &properties,
                                         qint64 lastAccessedByClientUtcMillis)
    : m_isNull(false)
    , m_userSessionId(userSessionId)
    , m_userId(userId)
    , m_properties(properties)
    , m_lastAccessedByClientUtcMillis(lastAccessedByClientUtcMillis)
{
}
