/*
 * Holds the shared machinery of every permission watcher. The constructor wires engine events and
 * lost writes to update, which calls the subclass's determinePermission, stores the answer and
 * emits changed only when it differs. A subclass must call update at the end of its own
 * constructor, because a virtual call made from this base constructor would not reach the
 * override. isRoomModerator, isRequesterAdmin and isActiveAdmin are the checks the subclasses
 * share.
 */
#include "permission_watchers/permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QDebug>

PermissionWatcher::PermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent)
    : QObject(parent)
    , m_requesterUserId(requesterUserId)
    , m_engine(engine)
    , m_permission(false)
{
    connect(m_engine, &Engine::engineEvent, this, &PermissionWatcher::onEngineEvent);
    // The changes since the last commit are gone: so may be what the answer rests on.
    connect(m_engine, &Engine::writesLost, this, &PermissionWatcher::update);
}

PermissionWatcher::~PermissionWatcher() = default;

Permission PermissionWatcher::determinePermission() const
{
    qCritical() << "Implement me in subclass";
    return Permission(false);
}

void PermissionWatcher::onEngineEvent(const EngineEvent &)
{
    // Every event type triggers a full decision, whatever the event concerns.
    update();
}

Permission PermissionWatcher::permission() const
{
    return m_permission;
}

void PermissionWatcher::update()
{
    const Permission permission = determinePermission();
    // Equality covers the reason too, so a denial whose reason alone changes still emits changed.
    if (permission == m_permission) {
        return;
    }
    m_permission = permission;
    emit changed();
}

bool PermissionWatcher::isRoomModerator(qint64 roomId) const
{
    const UserToRoomRelation relation =
        m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, roomId);
    if (relation.isNull()) {
        qCritical().noquote() << EngineError::userToRoomRelationNotFound(m_requesterUserId, roomId);
        return false;
    }
    return relation.properties().isModerator();
}

bool PermissionWatcher::isRequesterAdmin() const
{
    return isActiveAdmin(m_engine->userEngine()->findUserByUserId(m_requesterUserId));
}

bool PermissionWatcher::isActiveAdmin(const User &user)
{
    // The null test comes first, so a missing user is never an administrator.
    return !user.isNull() && user.isAdmin() && user.status() == UserStatus::Active;
}
