#pragma once

#include "persistent_data_entities/summary/users_to_rooms_chart.h"

#include <QtCore/QtGlobal>

class Engine;
class UserSet;

// Builds the chart of the users and rooms that one user (the requester) may
// know, with their last-modified times, and the memberships of those rooms.
// Built on the caller's stack for one call; main thread only.
class UsersToRoomsChartBuilder
{
public:
    UsersToRoomsChartBuilder(qint64 requesterUserId, Engine *engine);

    // The chart restricted to the requester's rooms.
    UsersToRoomsChart build() const;
    // The requester's rooms (or all rooms without the restriction, also for
    // an administrator), their memberships and the visible users.
    UsersToRoomsChart build(bool restrictToRequesterRooms) const;

    // With the restriction, and for a requester who is no administrator: the
    // members of the requester's rooms and everyone who wrote in them;
    // otherwise all users. Always the requester too, when it exists; a
    // missing requester is logged at critical level.
    UserSet visibleUsers(bool restrictToRequesterRooms) const;

private:
    qint64 m_requesterUserId;
    Engine *m_engine;
};
