/*
 * Decides whether a user may talk over a room's intercom by reading canIntercomTalk through the
 * shared room state rule. That rule resolves the whole effective permission set on each call, and
 * a denial carries no reason.
 */
#include "permission_watchers/calls_and_intercom/intercom_talk_permission_watcher.h"

#include "permission_watchers/calls_and_intercom/room_state_rules.h"

IntercomTalkPermissionWatcher::IntercomTalkPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine,
                                                             QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *IntercomTalkPermissionWatcher::clone(QObject *parent) const
{
    return new IntercomTalkPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission IntercomTalkPermissionWatcher::determinePermission() const
{
    return room_state_rules::statePermission(m_requesterUserId, m_roomId, m_engine, &RoomPermissions::canIntercomTalk);
}
