#pragma once

#include "persistent_data_entities/room/room_properties.h"
#include "persistent_data_entities/room/room_type.h"

#include <QtCore/QString>

// A conversation: a private room between two users or a public room. The
// null room (default constructor) stands for a room that was not found.
class Room
{
public:
    Room() = default;
    Room(qint64 roomId,
         RoomType roomType,
         const QString &roomName,
         const RoomProperties &properties,
         qint64 createdUtcMillis,
         qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 roomId() const { return m_roomId; }
    RoomType roomType() const { return m_roomType; }
    const QString &roomName() const { return m_roomName; }
    const RoomProperties &properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_roomId = 0;
    RoomType m_roomType = RoomType::Private;
    QString m_roomName;
    RoomProperties m_properties;
    qint64 m_createdUtcMillis = 0;
    qint64 m_lastModifiedUtcMillis = 0;
};
