/*
 * Reads one room permission state through a member-function pointer on the user's freshly computed
 * effective set. The result is wrapped as a Permission without a reason.
 */
#include "permission_watchers/calls_and_intercom/room_state_rules.h"

#include "permission_watchers/effective_permissions.h"

namespace room_state_rules {

bool isStateGranted(qint64 userId, qint64 roomId, Engine *engine, RoomStateGetter state)
{
    return (effectiveRoomPermissions(userId, roomId, engine).*state)() == PermissionState::Granted;
}

Permission statePermission(qint64 userId, qint64 roomId, Engine *engine, RoomStateGetter state)
{
    return Permission(isStateGranted(userId, roomId, engine, state));
}

} // namespace room_state_rules
