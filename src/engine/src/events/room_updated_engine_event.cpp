/*
 * Builds the room-updated event and its debug text. Only the room id is carried, so neither the
 * old nor the new room is part of the event.
 */
#include "engine/src/events/room_updated_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

RoomUpdatedEngineEvent::RoomUpdatedEngineEvent(qint64 roomId)
    : EngineEvent(EngineEventType::RoomUpdatedEngineEvent)
    , m_roomId(roomId)
{
}

RoomUpdatedEngineEvent::~RoomUpdatedEngineEvent() = default;

QString RoomUpdatedEngineEvent::toString() const
{
    // The label comes from this literal, so keep it matching the class name.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("RoomUpdatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}
