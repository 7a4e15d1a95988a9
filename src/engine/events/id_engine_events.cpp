/*
 * Implements the three id-only event shapes. Each constructor hands the type to EngineEvent and
 * keeps the ids. Each toString() opens a DebugStringBuilder with type().name() and adds the fields
 * in a fixed order.
 */
#include "engine/events/id_engine_events.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

// Only the pointer to idLabel is kept, so the label must live as long as the event; the derived
// classes pass string literals.
SingleIdEngineEvent::SingleIdEngineEvent(EngineEventType type, const char *idLabel, qint64 id)
    : EngineEvent(type)
    , m_id(id)
    , m_idLabel(idLabel)
{
}

QString SingleIdEngineEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(QLatin1String(m_idLabel), QString::number(m_id));
    return builder.toString();
}

MembershipEngineEvent::MembershipEngineEvent(EngineEventType type, qint64 userId, qint64 roomId)
    : EngineEvent(type)
    , m_userId(userId)
    , m_roomId(roomId)
{
}

QString MembershipEngineEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}

CascadeDeletionEngineEvent::CascadeDeletionEngineEvent(EngineEventType type, const char *idLabel, qint64 id,
                                                       const FlatSet<qint64> &deletedAttachmentIds,
                                                       const FlatSet<qint64> &usersToNotify)
    : EngineEvent(type)
    , m_id(id)
    , m_idLabel(idLabel)
    , m_deletedAttachmentIds(deletedAttachmentIds)
    , m_usersToNotify(usersToNotify)
{
}

QString CascadeDeletionEngineEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(QLatin1String(m_idLabel), QString::number(m_id));
    // Only the count of the deleted attachments is printed, while the users to notify are listed
    // one by one; five deleted ids print as 5.
    builder.add(QStringLiteral("m_deletedAttachmentIds.size()"),
                QString::number(m_deletedAttachmentIds.values().size()));
    builder.addInt64List(QStringLiteral("m_usersToNotify"), m_usersToNotify.values());
    return builder.toString();
}
