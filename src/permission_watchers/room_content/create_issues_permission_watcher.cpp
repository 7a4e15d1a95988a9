/*
 * Decides whether the requester may create issues in one room by reading the canCreateIssues state
 * of the requester's effective room permissions. Only Granted counts, and a denial carries no
 * reason.
 */
#include "permission_watchers/room_content/create_issues_permission_watcher.h"

#include "permission_watchers/effective_permissions.h"

CreateIssuesPermissionWatcher::CreateIssuesPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine,
                                                             QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    // Decides last, after m_roomId is set, because determinePermission reads it.
    update();
}

PermissionWatcher *CreateIssuesPermissionWatcher::clone(QObject *parent) const
{
    return new CreateIssuesPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission CreateIssuesPermissionWatcher::determinePermission() const
{
    return Permission(effectiveRoomPermissions(m_requesterUserId, m_roomId, m_engine).canCreateIssues()
                      == PermissionState::Granted);
}
