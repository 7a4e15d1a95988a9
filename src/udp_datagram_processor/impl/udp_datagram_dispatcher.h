#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>

class UserToRoomRelationSet;

namespace udp_datagram_processor_impl {

class UdpConnection;
class UdpConnectionPool;

// Picks the listeners of an audio frame: the sessions that listen in a room
// the sender talks to and whose user is a member of one of those rooms.
// UDP thread only.
class UdpDatagramDispatcher : public QObject
{
    Q_OBJECT

public:
    // The pool is not owned and must outlive the dispatcher.
    UdpDatagramDispatcher(UdpConnectionPool *pool, QObject *parent);

    // Replaces the room-to-members map as a whole.
    void setUserToRoomRelations(const UserToRoomRelationSet &relations);

    // Each recipient once, in the order first met (talk room by talk room,
    // member by member); the sender only with its voice echo on.
    QList<UdpConnection *> audioFrameRecipients(const UdpConnection *sender) const;

private:
    QList<UdpConnection *> udpConnectionsByRoomIds(const QList<qint64> &roomIds) const;

    UdpConnectionPool *m_pool;
    QMap<qint64, FlatSet<qint64>> m_roomIdToUserIds;
};

} // namespace udp_datagram_processor_impl
