#pragma once

#include "engine/src/events/engine_event.h"

#include <QtCore/QtGlobal>

// A room was created with its first memberships.
class RoomCreatedEngineEvent : public EngineEvent
{
public:
    explicit RoomCreatedEngineEvent(qint64 roomId);
    ~RoomCreatedEngineEvent() override;

    qint64 roomId() const { return m_roomId; }

    QString toString() const override;

private:
    qint64 m_roomId;
};
