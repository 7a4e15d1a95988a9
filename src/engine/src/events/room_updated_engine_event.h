/*
 * Declares the room-updated event. It names the replaced room by id only and keeps no copy of
 * either version.
 */
#pragma once

#include "engine/src/events/engine_event.h"

#include <QtCore/QtGlobal>

// A stored room was replaced.
class RoomUpdatedEngineEvent : public EngineEvent
{
public:
    explicit RoomUpdatedEngineEvent(qint64 roomId);
    ~RoomUpdatedEngineEvent() override;

    qint64 roomId() const { return m_roomId; }

    QString toString() const override;

private:
    qint64 m_roomId;
};
