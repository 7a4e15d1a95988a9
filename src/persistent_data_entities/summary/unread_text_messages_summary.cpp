/*
 * Holds, for one user, the unread text message ids of each room, and writes and reads them as an
 * ArgList. A default-built summary is null; the two-argument constructor gives a non-null one, and
 * toByteArray and fromByteArray map the null summary to empty bytes and back.
 */
#include "persistent_data_entities/summary/unread_text_messages_summary.h"

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>

UnreadTextMessagesSummary::UnreadTextMessagesSummary(qint64 userId,
                                                     const QMap<qint64, QList<qint64>> &roomIdToUnreadTextMessageIds)
    : m_isNull(false)
    , m_userId(userId)
    , m_roomIdToUnreadTextMessageIds(roomIdToUnreadTextMessageIds)
{
}

int UnreadTextMessagesSummary::unreadTextMessageCount(qint64 roomId) const
{
    const auto it = m_roomIdToUnreadTextMessageIds.constFind(roomId);
    // Counts list entries, so ids repeated in a list passed to the constructor are counted each
    // time.
    return it == m_roomIdToUnreadTextMessageIds.cend() ? 0 : static_cast<int>(it->size());
}

QByteArray UnreadTextMessagesSummary::toByteArray() const
{
    if (m_isNull) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(m_userId);
    // QMap iterates by ascending key, so equal summaries write equal bytes.
    for (auto it = m_roomIdToUnreadTextMessageIds.cbegin(); it != m_roomIdToUnreadTextMessageIds.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendInt64List(it.value());
    }
    return args.toByteArray();
}

UnreadTextMessagesSummary UnreadTextMessagesSummary::fromByteArray(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        return UnreadTextMessagesSummary();
    }
    ArgReader reader(bytes);
    const qint64 userId = reader.readInt64();
    QMap<qint64, QList<qint64>> roomIdToUnreadTextMessageIds;
    while (reader.hasNext()) {
        const qint64 roomId = reader.readInt64();
        const QList<qint64> ids = reader.readInt64List();
        // A room whose id or list fails to read is not inserted, and the check below turns the
        // whole read into the null summary.
        if (reader.hasError()) {
            break;
        }
        // Example: ids 7, 3, 7 are stored as 3, 7.
        roomIdToUnreadTextMessageIds.insert(roomId, FlatSet<qint64>(ids).values());
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return UnreadTextMessagesSummary();
    }
    return UnreadTextMessagesSummary(userId, roomIdToUnreadTextMessageIds);
}

QString UnreadTextMessagesSummary::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UnreadTextMessagesSummary::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    QStringList counts;
    for (auto it = m_roomIdToUnreadTextMessageIds.cbegin(); it != m_roomIdToUnreadTextMessageIds.cend(); ++it) {
        // Each entry is room id, colon, count, so rooms 4 and 9 with two and zero unread give
        // {4:2,9:0}.
        counts.append(QString::number(it.key()) + QLatin1Char(':') + QString::number(it->size()));
    }
    builder.add(QStringLiteral("unreadCountByRoomId"),
                QLatin1Char('{') + counts.join(QLatin1Char(',')) + QLatin1Char('}'));
    return builder.toString();
}
