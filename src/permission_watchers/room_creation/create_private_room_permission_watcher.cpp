/*
 * Decides whether the requester may open a one-to-one room with another user. An other user id of
 * -1 asks whether private rooms may be created at all.
 */
#include "permission_watchers/room_creation/create_private_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/user/user.h"

CreatePrivateRoomPermissionWatcher::CreatePrivateRoomPermissionWatcher(qint64 otherUserId, qint64 requesterUserId,
                                                                       Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_otherUserId(otherUserId)
{
    update();
}

PermissionWatcher *CreatePrivateRoomPermissionWatcher::clone(QObject *parent) const
{
    return new CreatePrivateRoomPermissionWatcher(m_otherUserId, m_requesterUserId, m_engine, parent);
}

Permission CreatePrivateRoomPermissionWatcher::determinePermission() const
{
    // Refused before any lookup, so this holds even for an unknown or admin requester.
    if (m_otherUserId == m_requesterUserId) {
        return Permission(false, QStringLiteral("Private chat with yourself"));
    }
    const User requester = m_engine->userEngine()->findUserByUserId(m_requesterUserId);
    if (requester.isNull()) {
        return Permission(false, EngineError::userNotFound(m_requesterUserId));
    }
    // An inactive administrator is refused here, before the admin shortcut below.
    if (requester.status() != UserStatus::Active) {
        return Permission(false, QStringLiteral("UserStatus must be active."));
    }
    // Administrators skip both the global permission and the existing-room test, so they are
    // granted even when a private room with that user already exists.
    if (requester.isAdmin()) {
        return Permission(true);
    }
    // Any state other than Granted denies, with no reason text.
    if (effectiveGlobalPermissions(m_requesterUserId, m_engine).canCreatePrivateRoom() != PermissionState::Granted) {
        return Permission(false);
    }
    // With -1 no pair exists to check.
    if (m_otherUserId == -1) {
        return Permission(true);
    }
    // Example: user 7 already shares a private room with user 3; asking about 3 is denied, while
    // asking with -1 is granted.
    if (!m_engine->roomEngine()->findPrivateRoom(m_requesterUserId, m_otherUserId).isNull()) {
        return Permission(false);
    }
    return Permission(true);
}
