/*
 * Builds the membership-updated event from a user id and a room id, and its debug text. The event
 * carries no copy of the relation itself, old or new.
 */
#include "engine/src/events/user_to_room_relation_updated_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

UserToRoomRelationUpdatedEngineEvent::UserToRoomRelationUpdatedEngineEvent(qint64 userId, qint64 roomId)
    : EngineEvent(EngineEventType::UserToRoomRelationUpdatedEngineEvent)
    , m_userId(userId)
    , m_roomId(roomId)
{
}

UserToRoomRelationUpdatedEngineEvent::~UserToRoomRelationUpdatedEngineEvent() = default;

QString UserToRoomRelationUpdatedEngineEvent::toString() const
{
    // The label comes from this literal, so it must be changed along with the class name.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserToRoomRelationUpdatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}
