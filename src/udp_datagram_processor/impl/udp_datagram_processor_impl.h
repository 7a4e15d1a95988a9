#pragma once

#include "qtaux/qtaux_network/aes_crypt.h"
#include "udp_datagram_processor/impl/udp_datagram_batch_sender.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QHostAddress>

class QNetworkDatagram;
class QUdpSocket;
class UserIntercomSummary;
class UserToRoomRelationSet;

namespace client_server_protocol {
class TransmitAudioFrameCommand;
}

namespace udp_datagram_processor_impl {

class UdpConnection;
class UdpConnectionPool;
class UdpDatagramDispatcher;

// The audio relay itself: owns the UDP socket, the per-session records and
// the dispatcher, reads every datagram, checks that it decrypts and names its
// session, and writes the frame, encrypted per listener, to every listener.
// Lives in the UDP thread and is touched only there (the facade reaches it
// by queued calls).
class UdpDatagramProcessorImpl : public QObject
{
    Q_OBJECT

public:
    UdpDatagramProcessorImpl();
    ~UdpDatagramProcessorImpl() override;

    // Closes the socket and binds it to the address (the any-address covers
    // IPv4 and IPv6) and the port without address sharing. A failure logs
    // "Failed to bind UDP socket to port:" and queues the exit of the
    // application with code 1.
    void restartUdpListener(quint16 port, const QHostAddress &address);
    void setUserToRoomRelations(const UserToRoomRelationSet &relations);
    void createUdpConnection(qint64 userId, const QByteArray &userSessionId, const QByteArray &userSessionIdHash);
    void deleteUdpConnectionByUserSessionId(const QByteArray &userSessionId);
    // The last three ignore a session id without a connection.
    void setUdpCryptKey(const QByteArray &userSessionId, const QByteArray &key);
    void setUserIntercomSummary(const QByteArray &userSessionId, const UserIntercomSummary &summary);
    void setVoiceEchoEnabled(const QByteArray &userSessionId, bool enabled);

    // One received datagram, as the socket delivers it.
    void processDatagram(const QNetworkDatagram &datagram);

private slots:
    void onSocketReadyRead();
    void onSocketError(QAbstractSocket::SocketError error);

private:
    void relayAudioFrame(const UdpConnection *sender, const client_server_protocol::TransmitAudioFrameCommand &command,
                         const QNetworkDatagram &received);
    void reportUnknownUserSessionIdHash();

    QUdpSocket *m_socket;
    UdpConnectionPool *m_pool;
    UdpDatagramDispatcher *m_dispatcher;
    AesCrypt m_crypt;
    UdpDatagramBatchSender m_sender;
    QList<UdpDatagramBatchSender::Datagram> m_outgoing; // reused from frame to frame
    // Datagrams with an unknown hash are reported at most once per interval.
    QElapsedTimer m_unknownHashReportTimer;
    qint64 m_unknownHashDropCount = 0;
};

} // namespace udp_datagram_processor_impl
