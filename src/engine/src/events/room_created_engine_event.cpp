/*
 * Builds the room-created event and its debug text. The event carries only the room id, so
 * anything else about the room must be read by the listener.
 */
#include "engine/src/events/room_created_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

RoomCreatedEngineEvent::RoomCreatedEngineEvent(qint64 roomId)
    : EngineEvent(EngineEventType::RoomCreatedEngineEvent)
    , m_roomId(roomId)
{
}

RoomCreatedEngineEvent::~RoomCreatedEngineEvent() = default;

QString RoomCreatedEngineEvent::toString() const
{
    // The label comes from this literal, so keep it matching the class name.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("RoomCreatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}
