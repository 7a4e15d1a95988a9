#pragma once

#include "persistent_data_entities/intercom/user_intercom_summary.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

namespace udp_datagram_processor_impl {

// The relay's record of one user session: who it is, which rooms it listens
// and talks in, where its client was last heard from and the key its
// datagrams are encrypted with. Owned by the UdpConnectionPool; UDP thread only.
class UdpConnection
{
public:
    // Takes the next audio channel id of the process (1, 2, 3, ...; never reused).
    UdpConnection(qint64 userId, const QByteArray &userSessionId, const QByteArray &userSessionIdHash);
    UdpConnection(const UdpConnection &) = delete;
    UdpConnection &operator=(const UdpConnection &) = delete;

    qint64 userId() const { return m_userId; }
    const QByteArray &userSessionId() const { return m_userSessionId; }
    const QByteArray &userSessionIdHash() const { return m_userSessionIdHash; }
    int audioChannelId() const { return m_audioChannelId; }

    const UserIntercomSummary &userIntercomSummary() const { return m_userIntercomSummary; }
    void setUserIntercomSummary(const UserIntercomSummary &summary) { m_userIntercomSummary = summary; }

    bool isVoiceEchoEnabled() const { return m_isVoiceEchoEnabled; }
    void setVoiceEchoEnabled(bool enabled) { m_isVoiceEchoEnabled = enabled; }

    const QHostAddress &peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }
    void setPeer(const QHostAddress &address, quint16 port);
    // True once a datagram that decrypted and named this session has arrived.
    bool hasPeer() const { return !m_peerAddress.isNull() && m_peerPort != 0; }

    const QByteArray &udpCryptKey() const { return m_udpCryptKey; }
    void setUdpCryptKey(const QByteArray &key) { m_udpCryptKey = key; }

    // Never the key or the session id.
    QString toString() const;

private:
    qint64 m_userId;
    QByteArray m_userSessionId;
    QByteArray m_userSessionIdHash;
    int m_audioChannelId;
    UserIntercomSummary m_userIntercomSummary;
    bool m_isVoiceEchoEnabled = false;
    QHostAddress m_peerAddress;
    quint16 m_peerPort = 0;
    QByteArray m_udpCryptKey;
};

} // namespace udp_datagram_processor_impl
