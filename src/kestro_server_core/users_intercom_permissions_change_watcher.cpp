/*
 * Keeps each live session's intercom summary within what its user is now permitted, re-filtering
 * it whenever an engine event may change those permissions. Membership events refilter the
 * sessions of that one user, and a room deletion those of the users the event lists. A server
 * property change refilters all sessions, but only when the intercom flags of the basic public or
 * private room permissions moved. The filtering itself is done by
 * filterUserIntercomSummaryByPermissions against the engine's current state.
 */
#include "kestro_server_core/users_intercom_permissions_change_watcher.h"

#include "engine/engine.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/events/user_to_room_relation_created_engine_event.h"
#include "engine/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/events/user_to_room_relation_updated_engine_event.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "permission_watchers/calls_and_intercom/filter_user_intercom_summary_by_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/server_property/server_property.h"

namespace users_intercom_permissions_change_watcher_impl {

// Compares only the five intercom flags; other permission changes in the same property leave
// sessions alone.
bool intercomStatesDiffer(const RoomPermissions &a, const RoomPermissions &b)
{
    return a.canUseIntercom() != b.canUseIntercom() || a.canIntercomListen() != b.canIntercomListen()
        || a.canIntercomTalk() != b.canIntercomTalk() || a.canIntercomWatchVideo() != b.canIntercomWatchVideo()
        || a.canIntercomStreamVideo() != b.canIntercomStreamVideo();
}

} // namespace users_intercom_permissions_change_watcher_impl

UsersIntercomPermissionsChangeWatcher::UsersIntercomPermissionsChangeWatcher(KestroServer *server)
    : QObject(server)
    , m_server(server)
{
    connect(server->engine(), &Engine::engineEvent, this, &UsersIntercomPermissionsChangeWatcher::onEngineEvent);
}

void UsersIntercomPermissionsChangeWatcher::onEngineEvent(const EngineEvent &event)
{
    namespace impl = users_intercom_permissions_change_watcher_impl;
    UserSessionPool *pool = m_server->userSessionPool();
    // Without a pool there are no sessions to refilter, so the event is dropped.
    if (!pool) {
        return;
    }
    // Each case casts the event to the class its type tag names; the tag is what makes that static
    // cast valid.
    switch (event.type().value()) {
    case EngineEventType::UserToRoomRelationCreatedEngineEvent:
        refilter(pool->userSessionsByUserId(static_cast<const UserToRoomRelationCreatedEngineEvent &>(event).userId()));
        break;
    case EngineEventType::UserToRoomRelationUpdatedEngineEvent:
        refilter(pool->userSessionsByUserId(static_cast<const UserToRoomRelationUpdatedEngineEvent &>(event).userId()));
        break;
    case EngineEventType::UserToRoomRelationDeletedEngineEvent:
        // A removed member stops talking and streaming into the room.
        refilter(pool->userSessionsByUserId(static_cast<const UserToRoomRelationDeletedEngineEvent &>(event).userId()));
        break;
    case EngineEventType::RoomDeletedEngineEvent:
        // The users the deleted room's event lists to notify; a user with several sessions has
        // each of them refiltered.
        refilter(pool->userSessionsByUserIds(
            static_cast<const RoomDeletedEngineEvent &>(event).usersToNotify().values()));
        break;
    case EngineEventType::ServerPropertyChangedEngineEvent: {
        const auto &changed = static_cast<const ServerPropertyChangedEngineEvent &>(event);
        const ServerProperty &property = changed.serverProperty();
        const ServerProperty &oldProperty = changed.oldServerProperty();
        if (impl::intercomStatesDiffer(property.toBasicPublicRoomPermissions(),
                                       oldProperty.toBasicPublicRoomPermissions())
            || impl::intercomStatesDiffer(property.toBasicPrivateRoomPermissions(),
                                          oldProperty.toBasicPrivateRoomPermissions())) {
            // A change to the basic permissions is not tied to one user here, so every session is
            // refiltered.
            refilter(pool->allUserSessions());
        }
        break;
    }
    default:
        break;
    }
}

void UsersIntercomPermissionsChangeWatcher::refilter(const QList<UserSession *> &userSessions)
{
    for (UserSession *userSession : userSessions) {
        const UserIntercomSummary filtered =
            filterUserIntercomSummaryByPermissions(userSession->userIntercomSummary(), m_server->engine());
        // Writes only on a real change, so a session whose summary already fits is left as it is.
        if (filtered != userSession->userIntercomSummary()) {
            userSession->setUserIntercomSummary(filtered);
        }
    }
}
