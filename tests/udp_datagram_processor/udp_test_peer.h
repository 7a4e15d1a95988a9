#pragma once

// A client of the audio relay for tests: a loopback UDP socket that speaks
// the datagram format with its own session id and key.

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/media/audio_frame_event.h"
#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "qtaux/qtaux_network/aes_crypt.h"
#include "udp_datagram_processor/impl/udp_datagram_codec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QList>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include <functional>
#include <memory>

namespace udp_test {

// Pumps the main event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMillis = 30000)
{
    QDeadlineTimer deadline(timeoutMillis);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A port that was free a moment ago on every address.
inline quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::Any, 0);
    return probe.localPort();
}

// What a listener decrypted from one relayed datagram.
struct ReceivedFrame
{
    QByteArray userSessionId;
    client_server_protocol::AudioFrameEvent event;
};

class UdpTestPeer
{
public:
    UdpTestPeer(const QByteArray &userSessionId, const QByteArray &key)
        : m_userSessionId(userSessionId)
        , m_key(key)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
    }

    const QByteArray &userSessionId() const { return m_userSessionId; }
    QByteArray userSessionIdHash() const { return client_server_protocol::calculateUserSessionIdHash(m_userSessionId); }
    const QByteArray &key() const { return m_key; }

    // The datagram a client sends: hash, then [claimed session id, message] under the key.
    QByteArray datagramFor(const client_server_protocol::NetworkMessage &message,
                           const QByteArray &claimedUserSessionId) 
    {
        const QByteArray inner = udp_datagram_processor_impl::udp_datagram_codec::writeSessionPayload(
            claimedUserSessionId, message.toByteArray(false));
        return udp_datagram_processor_impl::udp_datagram_codec::writeClientDatagram(userSessionIdHash(),
                                                                                    m_crypt.encrypt(inner, m_key));
    }

    void send(quint16 serverPort, const client_server_protocol::NetworkMessage &message)
    {
        sendRaw(serverPort, datagramFor(message, m_userSessionId));
    }

    void sendRaw(quint16 serverPort, const QByteArray &bytes)
    {
        m_socket.writeDatagram(bytes, QHostAddress::LocalHost, serverPort);
    }

    // Every datagram received so far, decrypted with the own key; a datagram
    // that does not decrypt to [id, AudioFrameEvent] counts as an empty frame.
    QList<ReceivedFrame> takeFrames()
    {
        QList<ReceivedFrame> frames;
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_socket.receiveDatagram();
            ReceivedFrame frame;
            QByteArray serializedEvent;
            const QByteArray plain = m_crypt.decrypt(datagram.data(), m_key);
            if (udp_datagram_processor_impl::udp_datagram_codec::readSessionPayload(plain, &frame.userSessionId,
                                                                                    &serializedEvent)) {
                std::unique_ptr<client_server_protocol::NetworkMessage> message(
                    client_server_protocol::NetworkMessage::createFromByteArray(serializedEvent));
                if (message && message->type() == client_server_protocol::NetworkMessageType::AudioFrameEvent) {
                    frame.event = static_cast<const client_server_protocol::AudioFrameEvent &>(*message);
                }
            }
            frames.append(frame);
        }
        return frames;
    }

    bool hasPendingDatagrams() { return m_socket.hasPendingDatagrams(); }

private:
    QByteArray m_userSessionId;
    QByteArray m_key;
    AesCrypt m_crypt;
    QUdpSocket m_socket;
};

} // namespace udp_test
