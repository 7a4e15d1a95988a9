/*
 * Links the control-server connection to control messages. Frames from ClientConnection are parsed
 * into NetworkMessage objects and re-emitted through incomingMessage, which the
 * NetworkMessageProcessor created here is connected to. sendToServer serializes a message and
 * hands its bytes to the connection. Both the ping timer and every connectedToServer signal send a
 * PingRequest carrying a fresh request id, the current time and this process's id.
 */
#include "kestro_server_control_executor/impl/kestro_server_control_executor_impl.h"

#include "kestro_server_control_executor/control_protocol/ping_request.h"
#include "kestro_server_control_executor/impl/client_connection.h"
#include "kestro_server_control_executor/impl/network_message_processor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QTimer>

namespace kestro_server_control_executor_impl {

namespace kestro_server_control_executor {

// This is the ping period. The timer starts in the constructor, before start() has made any
// connection attempt.
constexpr int kPingIntervalMs = 30000;

} // namespace kestro_server_control_executor

KestroServerControlExecutorImpl::KestroServerControlExecutorImpl(Engine *engine, const HostPort &controlServer,
                                                                 const HostPort &listenHostPort, QObject *parent)
    : KestroServerControlExecutor(parent)
    , m_engine(engine)
    , m_clientConnection(new ClientConnection(controlServer, this))
    , m_listenHostPort(listenHostPort)
    , m_networkMessageProcessor(new NetworkMessageProcessor(this))
    , m_pingTimer(new QTimer(this))
{
    connect(m_clientConnection, &ClientConnection::incomingMessage, this,
            &KestroServerControlExecutorImpl::onIncomingMessage);
    connect(m_clientConnection, &ClientConnection::connectedToServer, this,
            &KestroServerControlExecutorImpl::onConnectedToServer);
    connect(m_pingTimer, &QTimer::timeout, this, &KestroServerControlExecutorImpl::sendPingRequestToServer);
    m_pingTimer->start(kestro_server_control_executor::kPingIntervalMs);
}

void KestroServerControlExecutorImpl::start()
{
    m_clientConnection->start();
}

void KestroServerControlExecutorImpl::sendToServer(const kestro_server_control_protocol::NetworkMessage &message)
{
    m_clientConnection->sendToServer(message.toByteArray());
}

void KestroServerControlExecutorImpl::onIncomingMessage(const QByteArray &data)
{
    // A frame that createFromByteArray cannot turn into a message is logged and skipped, and the
    // connection stays open.
    const std::unique_ptr<kestro_server_control_protocol::NetworkMessage> message =
        kestro_server_control_protocol::NetworkMessage::createFromByteArray(data);
    if (!message) {
        qCritical() << "Cannot create Message from QByteArray";
        return;
    }
    emit incomingMessage(*message);
}

void KestroServerControlExecutorImpl::onConnectedToServer()
{
    // Pinging as soon as the connection is up gets a ping through at once, instead of waiting up
    // to a full timer period.
    sendPingRequestToServer();
}

void KestroServerControlExecutorImpl::sendPingRequestToServer()
{
    // Each ping takes a new id from Request::nextRequestId, so pings from the timer and from a
    // connection never share an id.
    sendToServer(kestro_server_control_protocol::PingRequest(kestro_server_control_protocol::Request::nextRequestId(),
                                                             QDateTime::currentMSecsSinceEpoch(),
                                                             QCoreApplication::applicationPid()));
}

} // namespace kestro_server_control_executor_impl
