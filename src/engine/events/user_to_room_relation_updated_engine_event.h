/*
 * Declares the membership update event, which adds only its type to the membership shape and
 * inherits userId() and roomId().
 */
#pragma once

#include "engine/events/id_engine_events.h"

// A membership was replaced.
class UserToRoomRelationUpdatedEngineEvent : public MembershipEngineEvent
{
public:
    UserToRoomRelationUpdatedEngineEvent(qint64 userId, qint64 roomId)
        : MembershipEngineEvent(EngineEventType::UserToRoomRelationUpdatedEngineEvent, userId, roomId)
    {
    }
};
