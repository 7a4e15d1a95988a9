/*
 * Holds, for one target user, the last-modified stamps of users and rooms and the user-to-room
 * relations, and reduces them all to a SHA-1 checksum; toString reports only sizes.
 */
#include "persistent_data_entities/summary/users_to_rooms_chart.h"

#include "qtaux/qtaux_core/serialization/byte_array_util.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QCryptographicHash>

namespace {

// Writes each pair as key then value in ascending key order, so the bytes depend only on the map's
// contents.
void appendPairs(QByteArray *target, const QMap<qint64, qint64> &pairs)
{
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        ByteArrayUtil::appendInt64(target, it.key());
        ByteArrayUtil::appendInt64(target, it.value());
    }
}

} // namespace

UsersToRoomsChart::UsersToRoomsChart(qint64 targetUserId, const QMap<qint64, qint64> &userIdToLastModifiedPairs,
                                     const QMap<qint64, qint64> &roomIdToLastModifiedPairs,
                                     const UserToRoomRelationSet &userToRoomRelations)
    : m_isNull(false)
    , m_targetUserId(targetUserId)
    , m_userIdToLastModifiedPairs(userIdToLastModifiedPairs)
    , m_roomIdToLastModifiedPairs(roomIdToLastModifiedPairs)
    , m_userToRoomRelations(userToRoomRelations)
{
}

QByteArray UsersToRoomsChart::checksum() const
{
    QByteArray input;
    // The null flag is hashed first, so a null chart and an empty non-null one get different
    // checksums.
    ByteArrayUtil::appendInt8(&input, m_isNull ? 1 : 0);
    ByteArrayUtil::appendInt64(&input, m_targetUserId);
    appendPairs(&input, m_userIdToLastModifiedPairs);
    appendPairs(&input, m_roomIdToLastModifiedPairs);
    // Relations are hashed in the set's iteration order, each as user id, room id and its
    // properties' bytes.
    for (const UserToRoomRelation &relation : m_userToRoomRelations) {
        ByteArrayUtil::appendInt64(&input, relation.userId());
        ByteArrayUtil::appendInt64(&input, relation.roomId());
        ByteArrayUtil::appendByteArray(&input, relation.properties().toByteArray());
    }
    // Gives the 20 raw SHA-1 bytes, not hex; any change to what is appended above, or its order,
    // changes every checksum.
    return QCryptographicHash::hash(input, QCryptographicHash::Sha1);
}

QString UsersToRoomsChart::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UsersToRoomsChart::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_targetUserId"), QString::number(m_targetUserId));
    builder.add(QStringLiteral("m_userIdToLastModifiedPairs.size()"),
                QString::number(m_userIdToLastModifiedPairs.size()));
    builder.add(QStringLiteral("m_roomIdToLastModifiedPairs.size()"),
                QString::number(m_roomIdToLastModifiedPairs.size()));
    // Only sizes are reported, not the stamps or relations.
    builder.add(QStringLiteral("m_userToRoomRelations.size()"), QString::number(m_userToRoomRelations.size()));
    return builder.toString();
}
