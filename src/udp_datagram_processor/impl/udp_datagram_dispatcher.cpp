/*
 * Chooses the recipients of an audio frame from the room-to-members map and the pool. The sender's
 * talk rooms give candidate connections through their members, and a candidate is kept only when
 * its own receive rooms meet those talk rooms. The map changes only through
 * setUserToRoomRelations, and the pool is asked for each user's connections on every frame.
 */
#include "udp_datagram_processor/impl/udp_datagram_dispatcher.h"

#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "udp_datagram_processor/impl/udp_connection.h"
#include "udp_datagram_processor/impl/udp_connection_pool.h"

#include <QtCore/QSet>

namespace udp_datagram_processor_impl {

namespace {

// Both lists ascending.
bool udpDispatcherHaveCommonRoom(const QList<qint64> &a, const QList<qint64> &b)
{
    // A merge walk, linear in both lengths, where the smaller head moves on. For a = [1, 4, 7] and
    // b = [2, 4]: 1 < 2 moves a, 2 < 4 moves b, then 4 == 4 returns true.
    auto ia = a.cbegin();
    auto ib = b.cbegin();
    while (ia != a.cend() && ib != b.cend()) {
        if (*ia < *ib) {
            ++ia;
        } else if (*ib < *ia) {
            ++ib;
        } else {
            return true;
        }
    }
    return false;
}

} // namespace

UdpDatagramDispatcher::UdpDatagramDispatcher(UdpConnectionPool *pool, QObject *parent)
    : QObject(parent)
    , m_pool(pool)
{
}

void UdpDatagramDispatcher::setUserToRoomRelations(const UserToRoomRelationSet &relations)
{
    m_roomIdToUserIds = relations.roomIdToUserIds();
}

QList<UdpConnection *> UdpDatagramDispatcher::audioFrameRecipients(const UdpConnection *sender) const
{
    const QList<qint64> &talkRoomIds = sender->userIntercomSummary().peersToStreamAudioTo().roomIds();
    QList<UdpConnection *> recipients;
    if (talkRoomIds.isEmpty()) {
        return recipients;
    }
    const QList<UdpConnection *> candidates = udpConnectionsByRoomIds(talkRoomIds);
    for (UdpConnection *candidate : candidates) {
        // The sender is among its own candidates whenever it is a member of a talk room, so the
        // echo flag decides whether it hears itself.
        if (candidate == sender && !sender->isVoiceEchoEnabled()) {
            continue;
        }
        if (udpDispatcherHaveCommonRoom(candidate->userIntercomSummary().peersToReceiveAudioFrom().roomIds(),
                                        talkRoomIds)) {
            recipients.append(candidate);
        }
    }
    return recipients;
}

QList<UdpConnection *> UdpDatagramDispatcher::udpConnectionsByRoomIds(const QList<qint64> &roomIds) const
{
    QList<UdpConnection *> result;
    // Without this set, a user in two talk rooms would have each of its connections listed twice.
    QSet<const UdpConnection *> seen;
    for (qint64 roomId : roomIds) {
        const auto it = m_roomIdToUserIds.constFind(roomId);
        if (it == m_roomIdToUserIds.cend()) {
            continue;
        }
        for (qint64 userId : it.value().values()) {
            const QList<UdpConnection *> connections = m_pool->udpConnectionsByUserId(userId);
            for (UdpConnection *connection : connections) {
                if (!seen.contains(connection)) {
                    seen.insert(connection);
                    result.append(connection);
                }
            }
        }
    }
    return result;
}

} // namespace udp_datagram_processor_impl
