#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// For one user, the ids of the text messages not read yet, per room.
//
// Byte form: an ArgList of Int64 user id, then per room in ascending room id
// an Int64 room id and an Int64List of its unread ids. The null summary
// writes empty bytes.
class UnreadTextMessagesSummary
{
public:
    // The null summary: a summary that is not stored or could not be read.
    UnreadTextMessagesSummary() = default;
    UnreadTextMessagesSummary(qint64 userId, const QMap<qint64, QList<qint64>> &roomIdToUnreadTextMessageIds);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    const QMap<qint64, QList<qint64>> &roomIdToUnreadTextMessageIds() const { return m_roomIdToUnreadTextMessageIds; }

    // The number of unread ids listed for the room; 0 without an entry.
    int unreadTextMessageCount(qint64 roomId) const;

    QByteArray toByteArray() const;
    // Empty bytes give the null summary silently. Each room's ids come back
    // sorted without repeats; of a room listed twice the later list wins.
    // Bytes that cannot be read log the reader's error at critical level and
    // give the null summary.
    [[nodiscard]] static UnreadTextMessagesSummary fromByteArray(const QByteArray &bytes);

    // The user and each room's unread count.
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_userId = 0;
    QMap<qint64, QList<qint64>> m_roomIdToUnreadTextMessageIds;
};
