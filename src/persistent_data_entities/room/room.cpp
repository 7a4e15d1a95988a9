/*
 * Builds a non-null Room from its parts and renders every field as debug text, including the
 * type's name and the properties' own text.
 */
#include "persistent_data_entities/room/room.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

Room::Room(qint64 roomId,
           RoomType roomType,
           const QString &roomName,
           const RoomProperties &properties,
           qint64 createdUtcMillis,
           qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_roomId(roomId)
    , m_roomType(roomType)
    , m_roomName(roomName)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{
}

QString Room::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("Room::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    // name() logs at critical level when the stored number is outside the enumeration, so printing
    // a room built with an unknown raw type also writes a log entry.
    builder.add(QStringLiteral("m_roomType.name()"), m_roomType.name());
    builder.add(QStringLiteral("m_roomName"), m_roomName);
    builder.add(QStringLiteral("m_properties.toString()"), m_properties.toString());
    builder.add(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    builder.add(QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return builder.toString();
}
