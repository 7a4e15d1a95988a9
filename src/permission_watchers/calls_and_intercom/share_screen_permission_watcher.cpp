/*
 * Decides whether a user may share his screen in a room by reading canShareScreen through the
 * shared room state rule. This state is not among those cleared with the intercom, so a denied
 * intercom does not refuse it.
 */
#include "permission_watchers/calls_and_intercom/share_screen_permission_watcher.h"

#include "permission_watchers/calls_and_intercom/room_state_rules.h"

ShareScreenPermissionWatcher::ShareScreenPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine,
                                                           QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *ShareScreenPermissionWatcher::clone(QObject *parent) const
{
    return new ShareScreenPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission ShareScreenPermissionWatcher::determinePermission() const
{
    return room_state_rules::statePermission(m_requesterUserId, m_roomId, m_engine, &RoomPermissions::canShareScreen);
}
