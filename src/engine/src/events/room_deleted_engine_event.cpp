/*
 * Builds the room-deleted event and its debug text. It holds the room id, the attachment ids
 * removed with the room, and the users to tell. toString prints the room id, the number of
 * attachment ids rather than the ids, and the full list of users.
 */
#include "engine/src/events/room_deleted_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

RoomDeletedEngineEvent::RoomDeletedEngineEvent(qint64 roomId,
                                               const FlatSet<qint64> &deletedAttachmentIds,
                                               const FlatSet<qint64> &usersToNotify)
    : EngineEvent(EngineEventType::RoomDeletedEngineEvent)
    , m_roomId(roomId)
    , m_deletedAttachmentIds(deletedAttachmentIds)
    , m_usersToNotify(usersToNotify)
{
}

RoomDeletedEngineEvent::~RoomDeletedEngineEvent() = default;

QString RoomDeletedEngineEvent::toString() const
{
    // The label comes from this literal, so renaming the class means editing it here.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("RoomDeletedEngineEvent::toString")));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_deletedAttachmentIds.size()"),
                QString::number(m_deletedAttachmentIds.values().size()));
    builder.addInt64List(QStringLiteral("m_usersToNotify"), m_usersToNotify.values());
    return builder.toString();
}
