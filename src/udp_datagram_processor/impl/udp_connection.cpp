/*
 * Builds the relay's record of one user session, with an audio channel id unique in the process
 * and empty intercom peer sets, and formats that record for logs.
 */
#include "udp_datagram_processor/impl/udp_connection.h"

#include "persistent_data_entities/intercom/intercom_peers.h"

#include <atomic>

namespace udp_datagram_processor_impl {

namespace {
// Starts at 1; fetch_add hands out each id once, even across threads.
std::atomic<int> g_udpConnectionNextAudioChannelId{1};
} // namespace

UdpConnection::UdpConnection(qint64 userId, const QByteArray &userSessionId, const QByteArray &userSessionIdHash)
    : m_userId(userId)
    , m_userSessionId(userSessionId)
    , m_userSessionIdHash(userSessionIdHash)
    , m_audioChannelId(g_udpConnectionNextAudioChannelId.fetch_add(1))
    , m_userIntercomSummary(userId, IntercomPeers(), IntercomPeers(), IntercomPeers(), IntercomPeers())
{
}

void UdpConnection::setPeer(const QHostAddress &address, quint16 port)
{
    m_peerAddress = address;
    m_peerPort = port;
}

// Leaves out the session id, its hash and the crypt key; before setPeer the peer part shows the
// unset address and port 0.
QString UdpConnection::toString() const
{
    return QStringLiteral("UdpConnection[userId=%1, audioChannelId=%2, peer=%3:%4, voiceEcho=%5]")
        .arg(m_userId)
        .arg(m_audioChannelId)
        .arg(m_peerAddress.toString())
        .arg(m_peerPort)
        .arg(m_isVoiceEchoEnabled ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace udp_datagram_processor_impl
