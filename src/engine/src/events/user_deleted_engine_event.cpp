/*
 * Builds the user-deleted event and its debug text. It holds the user id, the attachment ids
 * removed with the user, and the users to tell. toString prints the user id, only the count of
 * attachment ids, and every user to notify.
 */
#include "engine/src/events/user_deleted_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

UserDeletedEngineEvent::UserDeletedEngineEvent(qint64 userId,
                                               const FlatSet<qint64> &deletedAttachmentIds,
                                               const FlatSet<qint64> &usersToNotify)
    : EngineEvent(EngineEventType::UserDeletedEngineEvent)
    , m_userId(userId)
    , m_deletedAttachmentIds(deletedAttachmentIds)
    , m_usersToNotify(usersToNotify)
{
}

UserDeletedEngineEvent::~UserDeletedEngineEvent() = default;

QString UserDeletedEngineEvent::toString() const
{
    // The label comes from this literal, so a class rename must be repeated here.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserDeletedEngineEvent::toString")));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_deletedAttachmentIds.size()"),
                QString::number(m_deletedAttachmentIds.values().size()));
    builder.addInt64List(QStringLiteral("m_usersToNotify"), m_usersToNotify.values());
    return builder.toString();
}
