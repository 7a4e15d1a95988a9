#pragma once

#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"

#include <QtCore/QtGlobal>

class Engine;

// The complete permission sets that the watchers decide from: every state is
// Denied or Granted. They are computed anew on each call from the layers the
// engine holds (basic settings, a room's specific settings, a user's personal
// settings); a missing user, room or membership gives the all-denied set.
// They change nothing and log nothing. Main thread only, like the engine.

// The basic global layer overridden by the user's personal global layer;
// what neither sets is Denied, and renewing a web API access token is
// Denied wherever changing the password is.
GlobalPermissions effectiveGlobalPermissions(qint64 userId, Engine *engine);

// The user's permissions in the room. An active administrator who is a member
// gets everything; a private room follows the basic private layer alone, a
// moderator of a public room the basic public layer alone; an ordinary member
// of a public room the basic public layer, restricted by the room's specific
// layer and then by the membership's personal layer (which may lift a
// room-specific denial but never a basic one).
RoomPermissions effectiveRoomPermissions(qint64 userId, qint64 roomId, Engine *engine);

// Turns a merged set into a complete one: Inherited becomes Denied, then the
// dependent permissions follow the ones they depend on (sending, editing own
// messages, using the intercom).
RoomPermissions resolveRoomPermissions(const RoomPermissions &permissions);
