/*
 * Builds the membership-created event from a user id and a room id, in that order, and its debug
 * text, which prints both.
 */
#include "engine/src/events/user_to_room_relation_created_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

UserToRoomRelationCreatedEngineEvent::UserToRoomRelationCreatedEngineEvent(qint64 userId, qint64 roomId)
    : EngineEvent(EngineEventType::UserToRoomRelationCreatedEngineEvent)
    , m_userId(userId)
    , m_roomId(roomId)
{
}

UserToRoomRelationCreatedEngineEvent::~UserToRoomRelationCreatedEngineEvent() = default;

QString UserToRoomRelationCreatedEngineEvent::toString() const
{
    // The label comes from this literal, so keep it matching the class name.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserToRoomRelationCreatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}
