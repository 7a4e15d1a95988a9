/*
 * Declares the membership-created event, which names the relation by its user id and room id. Both
 * are qint64, so swapping the constructor arguments compiles unnoticed.
 */
#pragma once

#include "engine/src/events/engine_event.h"

#include <QtCore/QtGlobal>

// A membership was created.
class UserToRoomRelationCreatedEngineEvent : public EngineEvent
{
public:
    UserToRoomRelationCreatedEngineEvent(qint64 userId, qint64 roomId);
    ~UserToRoomRelationCreatedEngineEvent() override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }

    QString toString() const override;

private:
    qint64 m_userId;
    qint64 m_roomId;
};
