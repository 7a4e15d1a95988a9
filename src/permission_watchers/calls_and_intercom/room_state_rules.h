#pragma once

#include "permission_watchers/permission.h"
#include "persistent_data_entities/permissions/room_permissions.h"

#include <QtCore/QtGlobal>

class Engine;

// The rule that the watchers of calls, screen sharing, nudges and the intercom share.
namespace room_state_rules {

using RoomStateGetter = PermissionState (RoomPermissions::*)() const;

// Whether the state is Granted in the user's effective permissions in the
// room. Non-members have every state Denied, so membership needs no separate
// test. A denial carries no reason.
bool isStateGranted(qint64 userId, qint64 roomId, Engine *engine, RoomStateGetter state);
Permission statePermission(qint64 userId, qint64 roomId, Engine *engine, RoomStateGetter state);

} // namespace room_state_rules
