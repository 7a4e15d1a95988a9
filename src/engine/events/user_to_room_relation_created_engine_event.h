/*
 * Declares the membership creation event, which adds only its type to the membership shape and
 * inherits userId() and roomId().
 */
#pragma once

#include "engine/events/id_engine_events.h"

// A membership was created.
class UserToRoomRelationCreatedEngineEvent : public MembershipEngineEvent
{
public:
    UserToRoomRelationCreatedEngineEvent(qint64 userId, qint64 roomId)
        : MembershipEngineEvent(EngineEventType::UserToRoomRelationCreatedEngineEvent, userId, roomId)
    {
    }
};
