/*
 * Decides whether the requester may create a public room. It checks the requester's record, status
 * and admin flag, then falls back to the global permission layer, and returns the first decisive
 * answer.
 */
#include "permission_watchers/room_creation/create_public_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "persistent_data_entities/user/user.h"

CreatePublicRoomPermissionWatcher::CreatePublicRoomPermissionWatcher(qint64 requesterUserId, Engine *engine,
                                                                     QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    // The clone subclass also passes through here, but its own constructor recomputes the answer
    // afterwards.
    update();
}

PermissionWatcher *CreatePublicRoomPermissionWatcher::clone(QObject *parent) const
{
    return new CreatePublicRoomPermissionWatcher(m_requesterUserId, m_engine, parent);
}

Permission CreatePublicRoomPermissionWatcher::determinePermission() const
{
    const User requester = m_engine->userEngine()->findUserByUserId(m_requesterUserId);
    if (requester.isNull()) {
        return Permission(false, EngineError::userNotFound(m_requesterUserId));
    }
    // The status check comes before the admin test, so an administrator who is not Active is
    // refused.
    if (requester.status() != UserStatus::Active) {
        return Permission(false, QStringLiteral("User status must be active."));
    }
    if (requester.isAdmin()) {
        return Permission(true);
    }
    // Only an exact Granted state allows creation; every other state falls through to the denial
    // with a reason.
    if (effectiveGlobalPermissions(m_requesterUserId, m_engine).canCreatePublicRoom() == PermissionState::Granted) {
        return Permission(true);
    }
    return Permission(false, QStringLiteral("Denied by permission settings."));
}
