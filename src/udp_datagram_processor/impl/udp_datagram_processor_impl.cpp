/*
 * Receives client datagrams on a UDP socket and relays audio frames to their listeners. Each
 * datagram is parsed by the codec, matched to a connection in the pool by its session id hash,
 * decrypted with that connection's key and checked to name the same session. Only then is the
 * sender's address recorded and the frame handed to the dispatcher, which picks the recipients.
 * The frame is then encrypted again for each recipient and written in one batch through the
 * sender. The socket, pool and dispatcher are children of this object, so they move threads with
 * it and are deleted with it.
 */
#include "udp_datagram_processor/impl/udp_datagram_processor_impl.h"

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/media/audio_frame_event.h"
#include "client_server_protocol/media/transmit_audio_frame_command.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "udp_datagram_processor/impl/udp_connection.h"
#include "udp_datagram_processor/impl/udp_connection_pool.h"
#include "udp_datagram_processor/impl/udp_datagram_codec.h"
#include "udp_datagram_processor/impl/udp_datagram_dispatcher.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include <memory>

namespace udp_datagram_processor_impl {

namespace {
constexpr qint64 kUnknownHashReportIntervalMillis = 10000;
// The largest payload a UDP datagram can carry.
constexpr qint64 kLargestDatagramSize = 65536;
} // namespace

// The dispatcher is given the pool, so the pool must exist first; the initializers run in
// declaration order, which puts the pool before the dispatcher.
UdpDatagramProcessorImpl::UdpDatagramProcessorImpl()
    : m_socket(new QUdpSocket(this))
    , m_pool(new UdpConnectionPool(this))
    , m_dispatcher(new UdpDatagramDispatcher(m_pool, this))
{
    // Fails only without a cipher context, which is logged and fails every
    // encryption as well.
    (void)m_crypt.setPaddingEnabled(false);
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpDatagramProcessorImpl::onSocketReadyRead);
    connect(m_socket, &QUdpSocket::errorOccurred, this, &UdpDatagramProcessorImpl::onSocketError);
}

UdpDatagramProcessorImpl::~UdpDatagramProcessorImpl() = default;

void UdpDatagramProcessorImpl::restartUdpListener(quint16 port, const QHostAddress &address)
{
    // bind needs an unbound socket, so any earlier binding is dropped first.
    m_socket->close();
    if (!m_socket->bind(address, port, QAbstractSocket::DefaultForPlatform)) {
        qCritical() << "Failed to bind UDP socket to port:" << port;
        // The exit is queued to the application object, so it runs from the main event loop and
        // not from this thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
    // Runs after every bind attempt, failed or not, as setSocket asks.
    m_sender.setSocket(m_socket);
}

void UdpDatagramProcessorImpl::setUserToRoomRelations(const UserToRoomRelationSet &relations)
{
    m_dispatcher->setUserToRoomRelations(relations);
}

void UdpDatagramProcessorImpl::createUdpConnection(qint64 userId, const QByteArray &userSessionId,
                                                   const QByteArray &userSessionIdHash)
{
    m_pool->createUdpConnection(userId, userSessionId, userSessionIdHash);
}

void UdpDatagramProcessorImpl::deleteUdpConnectionByUserSessionId(const QByteArray &userSessionId)
{
    m_pool->deleteUdpConnectionByUserSessionId(userSessionId);
}

void UdpDatagramProcessorImpl::setUdpCryptKey(const QByteArray &userSessionId, const QByteArray &key)
{
    if (UdpConnection *connection = m_pool->findUdpConnectionByUserSessionId(userSessionId)) {
        connection->setUdpCryptKey(key);
    }
}

void UdpDatagramProcessorImpl::setUserIntercomSummary(const QByteArray &userSessionId,
                                                      const UserIntercomSummary &summary)
{
    if (UdpConnection *connection = m_pool->findUdpConnectionByUserSessionId(userSessionId)) {
        connection->setUserIntercomSummary(summary);
    }
}

void UdpDatagramProcessorImpl::setVoiceEchoEnabled(const QByteArray &userSessionId, bool enabled)
{
    if (UdpConnection *connection = m_pool->findUdpConnectionByUserSessionId(userSessionId)) {
        connection->setVoiceEchoEnabled(enabled);
    }
}

void UdpDatagramProcessorImpl::onSocketReadyRead()
{
    // Drains every pending datagram in one call of the slot.
    while (m_socket->hasPendingDatagrams()) {
        // With a size given, the socket does not ask the kernel for the size
        // of each datagram first: one system call fewer per datagram.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kLargestDatagramSize);
        processDatagram(datagram);
    }
}

void UdpDatagramProcessorImpl::onSocketError(QAbstractSocket::SocketError error)
{
    qCritical() << "UdpListener socket error:" << int(error) << m_socket->errorString();
}

void UdpDatagramProcessorImpl::processDatagram(const QNetworkDatagram &datagram)
{
    QByteArray userSessionIdHash;
    QByteArray encryptedBlock;
    if (!udp_datagram_codec::readClientDatagram(datagram.data(), &userSessionIdHash, &encryptedBlock)) {
        return;
    }
    // The hash is the only part of the datagram that is not encrypted, so it is the only way to
    // find the session.
    UdpConnection *connection = m_pool->findUdpConnectionByUserSessionIdHash(userSessionIdHash);
    if (!connection) {
        reportUnknownUserSessionIdHash();
        return;
    }
    // Without a key nothing can be decrypted yet; the session's first key is on its way.
    if (connection->udpCryptKey().isEmpty()) {
        return;
    }
    const QByteArray plain = m_crypt.decrypt(encryptedBlock, connection->udpCryptKey());
    QByteArray userSessionId;
    QByteArray serializedMessage;
    // The session id inside the plaintext must equal the connection's. A datagram that carries a
    // known hash but does not decrypt under that session's key to that session's id is dropped
    // here.
    if (!udp_datagram_codec::readSessionPayload(plain, &userSessionId, &serializedMessage)
        || userSessionId != connection->userSessionId()) {
        return;
    }
    // Only a datagram that proved the session's key may move its audio elsewhere.
    connection->setPeer(datagram.senderAddress(), quint16(datagram.senderPort()));

    // The unique_ptr owns the message and frees it on every return below.
    const std::unique_ptr<client_server_protocol::NetworkMessage> message(
        client_server_protocol::NetworkMessage::createFromByteArray(serializedMessage));
    if (!message || message->isNull()
        || message->type() != client_server_protocol::NetworkMessageType::TransmitAudioFrameCommand) {
        return;
    }
    // The cast relies on the type checked just above.
    relayAudioFrame(connection, static_cast<const client_server_protocol::TransmitAudioFrameCommand &>(*message),
                    datagram);
}

void UdpDatagramProcessorImpl::relayAudioFrame(const UdpConnection *sender,
                                               const client_server_protocol::TransmitAudioFrameCommand &command,
                                               const QNetworkDatagram &received)
{
    const QList<UdpConnection *> recipients = m_dispatcher->audioFrameRecipients(sender);
    if (recipients.isEmpty()) {
        return;
    }
    const client_server_protocol::AudioFrameEvent event(sender->userId(), sender->audioChannelId(),
                                                        command.serializedAudioFrame());
    // Serialized once for all recipients; only the encryption differs per recipient, because each
    // one has its own key and its own session id in the payload.
    const QByteArray serializedEvent = event.toByteArray(false);

    // Cleared before use as well as after, so no datagram from an earlier frame can go out with
    // this one.
    m_outgoing.clear();
    for (const UdpConnection *recipient : recipients) {
        // A listener not heard from yet, or without a key, has nowhere to be written to.
        if (!recipient->hasPeer() || recipient->udpCryptKey().isEmpty()) {
            continue;
        }
        QByteArray encrypted = m_crypt.encrypt(
            udp_datagram_codec::writeSessionPayload(recipient->userSessionId(), serializedEvent),
            recipient->udpCryptKey());
        if (encrypted.isEmpty()) {
            continue;
        }
        // The encrypted bytes are moved into the list, not copied.
        m_outgoing.append(UdpDatagramBatchSender::Datagram{std::move(encrypted), recipient->peerAddress(),
                                                           recipient->peerPort()});
    }
    // Answer from the local address the client sent to; all recipients at once.
    m_sender.send(m_outgoing, received.destinationAddress());
    // Also drops this frame's encrypted bytes until the next frame arrives.
    m_outgoing.clear();
}

void UdpDatagramProcessorImpl::reportUnknownUserSessionIdHash()
{
    // The first drop always logs, because the timer is not yet valid. After that, drops are only
    // counted until 10 s have passed. With a drop at 0 s and 499 more within 10 s, the first drop
    // after 10 s logs 500 and restarts the interval.
    ++m_unknownHashDropCount;
    if (m_unknownHashReportTimer.isValid()
        && m_unknownHashReportTimer.elapsed() < kUnknownHashReportIntervalMillis) {
        return;
    }
    qCritical() << "UdpConnection not found by userSessionIdHash; datagrams dropped:" << m_unknownHashDropCount;
    m_unknownHashDropCount = 0;
    m_unknownHashReportTimer.start();
}

} // namespace udp_datagram_processor_impl
