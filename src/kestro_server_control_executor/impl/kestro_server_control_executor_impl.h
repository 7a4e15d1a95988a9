#pragma once

#include "kestro_server_control_executor/kestro_server_control_executor.h"
#include "qtaux/qtaux_core/values/host_port.h"

class QTimer;

namespace kestro_server_control_protocol {
class NetworkMessage;
}

namespace kestro_server_control_executor_impl {

class ClientConnection;
class NetworkMessageProcessor;

// Owns the connection to the control server and the ping timer, turns
// received frames into control messages for its processor and sends messages
// to the control server.
//
// Pings go out every 30 seconds counted from construction, connected or not
// (while not connected each one ends in the connection's critical line), and
// once on each new connection.
class KestroServerControlExecutorImpl : public KestroServerControlExecutor
{
    Q_OBJECT

public:
    KestroServerControlExecutorImpl(Engine *engine, const HostPort &controlServer, const HostPort &listenHostPort,
                                    QObject *parent);

    void start() override;

    // Sends the message's bytes in one frame; dropped when not connected.
    void sendToServer(const kestro_server_control_protocol::NetworkMessage &message);

    Engine *engine() const { return m_engine; }
    // As given at construction; null when the server had no listener.
    const HostPort &listenHostPort() const { return m_listenHostPort; }

signals:
    // One received message; valid only during the emission.
    void incomingMessage(const kestro_server_control_protocol::NetworkMessage &message);

private slots:
    void onIncomingMessage(const QByteArray &data);
    void onConnectedToServer();
    void sendPingRequestToServer();

private:
    Engine *m_engine;
    ClientConnection *m_clientConnection;
    HostPort m_listenHostPort;
    NetworkMessageProcessor *m_networkMessageProcessor;
    QTimer *m_pingTimer;
};

} // namespace kestro_server_control_executor_impl
