/*
 * Builds the membership deletion event from the user, the room and the users to be notified. It
 * prints the two ids and then every notified user under the class name.
 */
#include "engine/events/user_to_room_relation_deleted_engine_event.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

// Derives from EngineEvent itself, not from the membership shape, so it keeps its own user and
// room fields next to the notification set.
UserToRoomRelationDeletedEngineEvent::UserToRoomRelationDeletedEngineEvent(qint64 userId,
                                                                           qint64 roomId,
                                                                           const FlatSet<qint64> &usersToNotify)
    : EngineEvent(EngineEventType::UserToRoomRelationDeletedEngineEvent)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_usersToNotify(usersToNotify)
{
}

UserToRoomRelationDeletedEngineEvent::~UserToRoomRelationDeletedEngineEvent() = default;

QString UserToRoomRelationDeletedEngineEvent::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserToRoomRelationDeletedEngineEvent::toString")));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.addInt64List(QStringLiteral("m_usersToNotify"), m_usersToNotify.values());
    return builder.toString();
}
