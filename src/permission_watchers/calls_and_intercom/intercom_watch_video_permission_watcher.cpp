/*
 * Decides whether a user may watch a room's intercom video by reading canIntercomWatchVideo
 * through the shared room state rule. The effective permission set is computed anew on every
 * evaluation. clone builds an equal watcher that computes its own state.
 */
#include "permission_watchers/calls_and_intercom/intercom_watch_video_permission_watcher.h"

#include "permission_watchers/calls_and_intercom/room_state_rules.h"

IntercomWatchVideoPermissionWatcher::IntercomWatchVideoPermissionWatcher(qint64 roomId, qint64 requesterUserId,
                                                                         Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *IntercomWatchVideoPermissionWatcher::clone(QObject *parent) const
{
    return new IntercomWatchVideoPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission IntercomWatchVideoPermissionWatcher::determinePermission() const
{
    return room_state_rules::statePermission(m_requesterUserId, m_roomId, m_engine,
                                             &RoomPermissions::canIntercomWatchVideo);
}
