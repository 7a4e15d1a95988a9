/*
 * Builds the event for a partly cleared chat history, and its debug text. It holds the room id,
 * the ids of attachments removed with the messages, and the users to tell. toString shows the room
 * id, only the count of attachment ids, and every user id in full.
 */
#include "engine/src/events/chat_history_cleared_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

ChatHistoryClearedEngineEvent::ChatHistoryClearedEngineEvent(qint64 roomId,
                                                             const FlatSet<qint64> &deletedAttachmentIds,
                                                             const FlatSet<qint64> &usersToNotify)
    : EngineEvent(EngineEventType::ChatHistoryClearedEngineEvent)
    , m_roomId(roomId)
    , m_deletedAttachmentIds(deletedAttachmentIds)
    , m_usersToNotify(usersToNotify)
{
}

ChatHistoryClearedEngineEvent::~ChatHistoryClearedEngineEvent() = default;

QString ChatHistoryClearedEngineEvent::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("ChatHistoryClearedEngineEvent::toString")));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    // Logging just the count keeps this line short however many attachments were removed; the ids
    // themselves stay available through deletedAttachmentIds().
    builder.add(QStringLiteral("m_deletedAttachmentIds.size()"),
                QString::number(m_deletedAttachmentIds.values().size()));
    builder.addInt64List(QStringLiteral("m_usersToNotify"), m_usersToNotify.values());
    return builder.toString();
}
