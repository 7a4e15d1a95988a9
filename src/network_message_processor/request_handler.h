#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class KestroServer;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class Request;
class Response;
} // namespace client_server_protocol

// The base of every request handler: one handler object per received request.
// A factory constructs it and calls init; the caller connects responseCreated
// and calls start, once. The handler then emits at most one response and
// deletes itself through the event loop:
//
//     RequestHandler *handler = createPostLoginRequestHandler(request, userId, sessionId, server, connectionId);
//     QObject::connect(handler, &RequestHandler::responseCreated, connection, &TcpConnection::sendToClientWithDeletion);
//     handler->start();
//
// The base start runs handle() as one engine operation (Engine::runOperation)
// and emits its response after the operation has kept its writes, so the
// events the request caused reach their listeners before the response leaves.
// When the storage fails (StorageException) the operation's writes are rolled
// back, its events dropped, and the request is answered with its typed error
// response or, for a type without one, a ServerErrorEvent on its connection.
// An asynchronous handler runs its engine work through runEngineOperation for
// the same guarantee.
//
// A response that reaches no receiver (its connection went away) is deleted.
//
// Main thread only.
class RequestHandler : public QObject
{
    Q_OBJECT

public:
    ~RequestHandler() override;

    // Runs the handler: by default handle() as one engine operation, then the
    // response (if any) goes out and the handler is deleted later.
    virtual void start();
    // The response of a synchronous handler, owned by the caller; null sends nothing.
    virtual client_server_protocol::Response *handle();

    // Called by the factories right after construction.
    void init(qint64 userId, KestroServer *server, const QByteArray &connectionId, const QByteArray &userSessionId);

    // The request this handler answers.
    virtual const client_server_protocol::Request &request() const = 0;

    // Null for a web request (no connection id) or a connection that is gone.
    TcpConnection *tcpConnection() const;
    // Null before login (no session id) or for a session that has ended.
    UserSession *userSession() const;

    const QByteArray &connectionId() const { return m_connectionId; }
    const QByteArray &userSessionId() const { return m_userSessionId; }
    qint64 userId() const { return m_userId; }
    KestroServer *server() const { return m_server; }

    // Whether the answer travels compressed: its connection's client takes
    // compressed messages. False without a connection (in-process requests,
    // a connection that is gone).
    bool isAnswerCompressed() const;

    // The text a client reads when the storage failed its request.
    static QString storageFailureText();

signals:
    // The handler's one response; ownership passes to the receiver.
    void responseCreated(client_server_protocol::Response *response);

protected slots:
    // Ends an asynchronous handler: emits the response, then deleteLater.
    void finalize(client_server_protocol::Response *response);

protected:
    RequestHandler();

    // Runs work as one engine operation. Returns true when it completed;
    // false after a StorageException, which is logged at critical level: the
    // writes of work are then rolled back and its events dropped. Other
    // exceptions pass through.
    bool runEngineOperation(const std::function<void()> &work);
    // Answers the request with the storage failure (typed error response or
    // ServerErrorEvent) and deletes the handler later.
    void answerStorageFailure();
    // Emits the response, or deletes it when nobody receives it.
    void emitResponse(client_server_protocol::Response *response);

private:
    QByteArray m_connectionId;
    QByteArray m_userSessionId;
    qint64 m_userId = 0;
    KestroServer *m_server = nullptr;
    bool m_isResponseEmitted = false;
};
