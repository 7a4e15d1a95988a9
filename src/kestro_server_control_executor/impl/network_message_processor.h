#pragma once

#include <QtCore/QObject>

namespace kestro_server_control_protocol {
class NetworkMessage;
class CreateOrUpdateAdminAccountCommand;
class ServerInitialInfoRequest;
} // namespace kestro_server_control_protocol

namespace kestro_server_control_executor_impl {

class KestroServerControlExecutorImpl;

// Carries out what the control server sends: logs its error events, answers
// its request for initial information and creates or updates the
// administrator account on its command. Ping responses are not used. A child
// of the executor, fed by its incomingMessage signal. Main thread only.
class NetworkMessageProcessor : public QObject
{
    Q_OBJECT

public:
    explicit NetworkMessageProcessor(KestroServerControlExecutorImpl *executor);

public slots:
    void process(const kestro_server_control_protocol::NetworkMessage &message);

private:
    void handleServerInitialInfoRequest(const kestro_server_control_protocol::ServerInitialInfoRequest &request);
    // Creates the account when the name is new; otherwise replaces its
    // password hash and last-modified time only when the command is newer
    // than the stored account. Nothing else of an existing account changes.
    void handleCreateOrUpdateAdminAccountCommand(
        const kestro_server_control_protocol::CreateOrUpdateAdminAccountCommand &command);

    KestroServerControlExecutorImpl *m_executor;
};

} // namespace kestro_server_control_executor_impl
