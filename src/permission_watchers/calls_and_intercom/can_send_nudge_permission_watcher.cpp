/*
 * Decides whether a user may send a nudge in a room by reading the canSendNudge state through the
 * shared room state rule. The room id and the requester are the only inputs, and clone rebuilds
 * the same check under a new parent.
 */
#include "permission_watchers/calls_and_intercom/can_send_nudge_permission_watcher.h"

#include "permission_watchers/calls_and_intercom/room_state_rules.h"

CanSendNudgePermissionWatcher::CanSendNudgePermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine,
                                                             QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *CanSendNudgePermissionWatcher::clone(QObject *parent) const
{
    return new CanSendNudgePermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission CanSendNudgePermissionWatcher::determinePermission() const
{
    return room_state_rules::statePermission(m_requesterUserId, m_roomId, m_engine, &RoomPermissions::canSendNudge);
}
