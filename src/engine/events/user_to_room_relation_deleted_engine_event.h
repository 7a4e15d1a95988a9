/*
 * Declares the membership deletion event: the user, the room and the users to be notified, all
 * held by value. Unlike the created and updated membership events it stands on EngineEvent
 * directly, adding the notification set.
 */
#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

// A membership was deleted.
class UserToRoomRelationDeletedEngineEvent : public EngineEvent
{
public:
    UserToRoomRelationDeletedEngineEvent(qint64 userId, qint64 roomId, const FlatSet<qint64> &usersToNotify);
    ~UserToRoomRelationDeletedEngineEvent() override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    const FlatSet<qint64> &usersToNotify() const { return m_usersToNotify; }

    QString toString() const override;

private:
    qint64 m_userId;
    qint64 m_roomId;
    FlatSet<qint64> m_usersToNotify;
};
