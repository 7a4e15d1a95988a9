/*
 * Clears the forced-password-change flag when the server-wide password-change permission is
 * withdrawn. The slot inspects every engine event, keeps only server property changes, and
 * compares the basic global permission before and after. Only a move into Denied from any other
 * state triggers a pass over all users.
 */
#include "kestro_server_core/can_users_change_password_change_watcher.h"

#include "engine/engine.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDateTime>

CanUsersChangePasswordChangeWatcher::CanUsersChangePasswordChangeWatcher(KestroServer *server)
    : QObject(server)
    , m_server(server)
{
    // Subscribes to every engine event; filtering by type happens in the slot.
    connect(server->engine(), &Engine::engineEvent, this, &CanUsersChangePasswordChangeWatcher::onEngineEvent);
}

void CanUsersChangePasswordChangeWatcher::onEngineEvent(const EngineEvent &event)
{
    if (event.type() != EngineEventType::ServerPropertyChangedEngineEvent) {
        return;
    }
    const auto &changed = static_cast<const ServerPropertyChangedEngineEvent &>(event);
    const PermissionState newState = changed.serverProperty().toBasicGlobalPermissions().canChangePassword();
    const PermissionState oldState = changed.oldServerProperty().toBasicGlobalPermissions().canChangePassword();
    // A property change that leaves the permission Denied, or moves it anywhere but Denied, does
    // nothing, so a user flagged while it is already Denied keeps the flag until the next
    // withdrawal.
    if (newState == oldState || newState != PermissionState::Denied) {
        return;
    }
    UserEngine *userEngine = m_server->engine()->userEngine();
    for (const User &user : userEngine->selectAllUsers()) {
        if (!user.properties().isUserForcedToChangeItsPassword()) {
            continue;
        }
        UserProperties properties = user.properties();
        properties.setIsUserForcedToChangeItsPassword(false);
        // The User is rebuilt field by field with only the properties and the last-modified time
        // changed; id, name, hash, status, admin flag and creation time are carried over.
        userEngine->updateUser(User(user.userId(), user.userName(), user.passwordHash(), user.status(),
                                    user.isAdmin(), properties, user.createdUtcMillis(),
                                    QDateTime::currentMSecsSinceEpoch()));
    }
}
