#pragma once

#include "network_message_processor/request_result.h"
#include "permission_watchers/permission.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

class KestroServer;
class RequestHandler;
class TcpConnection;

namespace client_server_protocol {
class NetworkMessage;
class Request;
} // namespace client_server_protocol

namespace network_message_processor_impl {
class NetworkMessageProcessorImpl;
}

// The single entry point of request processing. Every message a client
// connection decoded arrives at onNetworkMessage and ends in a started
// request handler or an error answer on the same connection:
//   - a request allowed before login gets its handler at once;
//   - any other message needs the user session bound to its connection
//     ("You need to login first to perform this action: " otherwise), which
//     it keeps alive, and must pass the permission check (a denial answers
//     the request's typed error response or a ServerErrorEvent with the
//     permission's text);
//   - then the request gets its post-login handler; a message without one
//     is answered "Unhandled case: " and its type id.
// Every message is timed; a storage failure answers an error, never crashes.
//
// The web API uses the permission check, both factories and the server.
// Handlers returned by the factory operations are initialised but neither
// connected nor started.
//
// Created once, after the server object, with the server as parent; the
// implementation is a sibling child of the same parent. Main thread only.
class NetworkMessageProcessor : public QObject
{
    Q_OBJECT

public:
    NetworkMessageProcessor(KestroServer *server, QObject *parent);
    ~NetworkMessageProcessor() override;

    // Logs a warning for a denial.
    Permission checkPermission(const client_server_protocol::NetworkMessage &networkMessage, qint64 userId);
    // Null when the type has no pre-login handler.
    RequestHandler *createPreLoginRequestHandler(const client_server_protocol::Request &request);
    // Null when the type has no post-login handler.
    RequestHandler *createPostLoginRequestHandler(const client_server_protocol::Request &request, qint64 userId,
                                                  const QByteArray &userSessionId);
    KestroServer *server() const;
    // The refusal text for a request that would store a record too large for
    // the answers that list it (room or file name, user field, text message);
    // empty when it is within the bounds. Messages from connections are
    // checked before their handlers; the web API may check the requests it
    // builds the same way.
    static QString oversizedRecordText(const client_server_protocol::NetworkMessage &networkMessage);

public slots:
    void onNetworkMessage(const client_server_protocol::NetworkMessage &networkMessage, TcpConnection *connection);
    // Not served: a null response and "Unsupported", whatever is asked.
    RequestResult handleStatelessRequest(const client_server_protocol::Request &request, qint64 userId);

private:
    network_message_processor_impl::NetworkMessageProcessorImpl *m_impl;
};
