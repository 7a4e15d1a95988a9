/*
 * Dispatches each incoming control message by its type to a handler, casting it to the class that
 * the type names. Answers go back through the executor's sendToServer. The administrator account
 * is looked up, created and updated through the engine's UserEngine. The executor is both this
 * object's parent and its m_executor, so the processor never outlives it.
 */
#include "kestro_server_control_executor/impl/network_message_processor.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_control_executor/control_protocol/create_or_update_admin_account_command.h"
#include "kestro_server_control_executor/control_protocol/server_error_event.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_request.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_response.h"
#include "kestro_server_control_executor/impl/kestro_server_control_executor_impl.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>

namespace kestro_server_control_executor_impl {

namespace protocol = kestro_server_control_protocol;

NetworkMessageProcessor::NetworkMessageProcessor(KestroServerControlExecutorImpl *executor)
    : QObject(executor)
    , m_executor(executor)
{
    connect(executor, &KestroServerControlExecutorImpl::incomingMessage, this, &NetworkMessageProcessor::process);
}

void NetworkMessageProcessor::process(const protocol::NetworkMessage &message)
{
    // The static_casts below rely on the type value matching the concrete class that
    // createFromByteArray built. Any type not listed here reaches the default case.
    switch (message.type().value()) {
    case protocol::NetworkMessageType::ServerErrorEvent:
        qWarning() << static_cast<const protocol::ServerErrorEvent &>(message).explanation();
        return;
    case protocol::NetworkMessageType::PingResponse:
        // Ping responses need no action. This case only keeps them away from the default case's
        // critical line.
        return;
    case protocol::NetworkMessageType::ServerInitialInfoRequest:
        handleServerInitialInfoRequest(static_cast<const protocol::ServerInitialInfoRequest &>(message));
        return;
    case protocol::NetworkMessageType::CreateOrUpdateAdminAccountCommand:
        handleCreateOrUpdateAdminAccountCommand(
            static_cast<const protocol::CreateOrUpdateAdminAccountCommand &>(message));
        return;
    default:
        qCritical().noquote() << "Unexpected NetworkMessageType: " + QString::number(message.type().toInt());
        return;
    }
}

void NetworkMessageProcessor::handleServerInitialInfoRequest(const protocol::ServerInitialInfoRequest &request)
{
    const HostPort &listenHostPort = m_executor->listenHostPort();
    // The process id and current directory are read when the answer is built. The host and port
    // come straight from the stored listen HostPort, so a null one is reported as it stands.
    m_executor->sendToServer(protocol::ServerInitialInfoResponse(
        request.requestId(), QCoreApplication::applicationPid(), QDir::currentPath(), listenHostPort.host(),
        listenHostPort.port()));
}

void NetworkMessageProcessor::handleCreateOrUpdateAdminAccountCommand(
    const protocol::CreateOrUpdateAdminAccountCommand &command)
{
    // An account without a name, or one nobody could ever log in to, is refused.
    if (command.userName().isEmpty() || command.passwordHash().isEmpty()) {
        qCritical() << "CreateOrUpdateAdminAccountCommand refused: empty user name or password hash";
        return;
    }

    UserEngine *userEngine = m_executor->engine()->userEngine();
    const User found = userEngine->findUserByUserName(command.userName());
    // A new account is created active and as an administrator, with the nickname Administrator.
    // Both its created and last-modified times are set to now, not to the command's time.
    if (found.isNull()) {
        UserProperties properties;
        properties.setNickname(QStringLiteral("Administrator"));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        userEngine->createUser(User(userEngine->nextUserId(), command.userName(), command.passwordHash(),
                                    UserStatus::Active, true, properties, now, now));
        qInfo() << "Admin account created: User name: admin";
        return;
    }
    // The comparison is strict, so a command carrying the same time as the stored account changes
    // nothing. For example, with a stored time of 1000, a command at 1000 is skipped and one at
    // 1001 updates.
    if (found.lastModifiedUtcMillis() < command.lastModifiedUtcMillis()) {
        userEngine->updateUser(User(found.userId(), found.userName(), command.passwordHash(), found.status(),
                                    found.isAdmin(), found.properties(), found.createdUtcMillis(),
                                    command.lastModifiedUtcMillis()));
    }
}

} // namespace kestro_server_control_executor_impl
