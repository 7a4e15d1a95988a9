/*
 * Decides whether the requester may create meetings in a room. A discussion is refused outright;
 * otherwise the canCreateMeetings state of the effective room permissions decides, and only
 * Granted counts.
 */
#include "permission_watchers/room_content/create_meetings_permission_watcher.h"

#include "permission_watchers/effective_permissions.h"

CreateMeetingsPermissionWatcher::CreateMeetingsPermissionWatcher(qint64 roomId, bool isInDiscussion,
                                                                 qint64 requesterUserId, Engine *engine,
                                                                 QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(isInDiscussion)
{
    update();
}

PermissionWatcher *CreateMeetingsPermissionWatcher::clone(QObject *parent) const
{
    return new CreateMeetingsPermissionWatcher(m_roomId, m_isInDiscussion, m_requesterUserId, m_engine, parent);
}

Permission CreateMeetingsPermissionWatcher::determinePermission() const
{
    // This is checked before any engine lookup, so for a discussion the answer never changes with
    // engine data, and it is the only denial here that carries a reason.
    if (m_isInDiscussion) {
        return Permission(false, QStringLiteral("Creating meetings in discussion is forbidden"));
    }
    return Permission(effectiveRoomPermissions(m_requesterUserId, m_roomId, m_engine).canCreateMeetings()
                      == PermissionState::Granted);
}
