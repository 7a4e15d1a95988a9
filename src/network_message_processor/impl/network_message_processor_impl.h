#pragma once

#include "permission_watchers/permission.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

class KestroServer;
class RequestHandler;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
class Request;
} // namespace client_server_protocol

namespace network_message_processor_impl {

class NetworkMessageProcessorStats;

// What NetworkMessageProcessor promises, done here. Main thread only; keeps
// no state per message.
class NetworkMessageProcessorImpl : public QObject
{
    Q_OBJECT

public:
    NetworkMessageProcessorImpl(KestroServer *server, QObject *parent);
    ~NetworkMessageProcessorImpl() override;

    // Times process().
    void onNetworkMessage(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *connection);
    // The dispatch: an error answer to a message whose arguments did not
    // read, pre-login handler, login gate (which also refuses a session that
    // has ended or whose user is no longer Active), session touch,
    // permission check, post-login handler, else "Unhandled case: ". A
    // storage failure on the way answers the storage-failure error.
    void process(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *connection);
    // The permission checker's decision; a denial is logged at warning level.
    Permission checkPermission(const client_server_protocol::NetworkMessage &networkMessage, qint64 userId);
    RequestHandler *createPreLoginRequestHandler(const client_server_protocol::Request &request);
    RequestHandler *createPostLoginRequestHandler(const client_server_protocol::Request &request, qint64 userId,
                                                  const QByteArray &userSessionId);

    KestroServer *server() const { return m_server; }
    NetworkMessageProcessorStats *stats() const { return m_stats; }

private:
    // False once the session's sign-in was revoked, or its user is gone or no
    // longer Active: the decision is made on the present state, not on when
    // the session will be deleted.
    bool isSignInValid(const UserSession &session) const;
    static QString loginFirstText(const client_server_protocol::NetworkMessage &networkMessage);
    void dispatch(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *connection);
    // Tells the handler the form its answer travels in, connects it and starts it.
    void startHandler(RequestHandler *handler, TcpConnection *connection);
    // The request's typed error response with the text when it has one, else
    // a ServerErrorEvent with the text.
    static void answerError(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *connection,
                            const QString &text);

    KestroServer *m_server;
    NetworkMessageProcessorStats *m_stats;
};

} // namespace network_message_processor_impl
