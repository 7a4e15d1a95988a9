#pragma once

#include "http_request_processor/impl/json_reply_task.h"
#include "http_request_processor/impl/json_response.h"
#include "network_message_processor/pooled_answer_budget.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

class Engine;
class HttpRequestContext;
class KestroServer;
class NetworkMessageProcessor;
class RequestHandler;

namespace client_server_protocol {
class Request;
class Response;
} // namespace client_server_protocol

namespace http_request_processor_impl {

// The base of the web API route handlers: one object per request, created
// by the dispatcher as its child (so that a handler still at work goes with
// the web front), which calls init and then process. The
// standard run builds the protocol request a desktop client would send
// (createRequest), runs it through the permission check and the request
// handlers of the network message processor, and writes the protocol response
// as JSON (responseToJson, createJsonResponse). Every reply passes the
// server's commit gate, so nothing that reports a write leaves before its
// COMMIT. Exactly one reply per request; the handler deletes itself (later)
// once it has replied, and a reply whose client went away is dropped.
// Main thread only.
class JsonRequestHandler : public QObject
{
public:
    JsonRequestHandler() = default;

    void init(qint64 userId, const QByteArray &userSessionId, HttpRequestContext *httpRequestContext,
              NetworkMessageProcessor *networkMessageProcessor);

    virtual void process();
    // The protocol request, owned by the caller; null answers 400 without text.
    virtual client_server_protocol::Request *createRequest();
    virtual QJsonObject responseToJson(const client_server_protocol::Response &response);
    // By default 200 with responseToJson; a response that carries an error
    // answers that error (responseErrorReply): nothing failed is reported as
    // success.
    virtual JsonResponse createJsonResponse(const client_server_protocol::Response &response);
    // Takes the response over: writes createJsonResponse and ends the handler.
    // A response without error whose pooledReply has a build and at least
    // PooledAnswerBudget::kMinPooledBytes is built and written on the global
    // thread pool instead, and so is a reply built here whose m_replyBytes
    // reach that much, within PooledAnswerBudget: while the budget is spent
    // it waits for its share, never written on the main thread.
    virtual void onResponseCreated(client_server_protocol::Response *response);

    // A reply too large to build on the main thread (megabytes of texts):
    // how to build it from the response alone, on any thread, and the bytes
    // it sends (its texts as written, escaped).
    struct PooledReply
    {
        std::function<QJsonObject(const client_server_protocol::Response &)> build;
        qint64 bytes = 0;
    };
    // None by default: the reply is responseToJson, built here.
    virtual PooledReply pooledReply(const client_server_protocol::Response &response) const;

    // A protocol handler for the request (pre-login for user id -1, else
    // post-login after the permission check); null, with a critical log, when
    // the permission is refused (*isRefused then true) or no handler exists.
    RequestHandler *tryCreateRequestHandler(const client_server_protocol::Request &request,
                                            const QByteArray &userSessionId, bool *isRefused = nullptr);

    // The reply when the permission check refused the request: the refusal
    // given, unless the entity the request names does not exist, which
    // answers missingTargetReply instead.
    JsonResponse refusedRequestReply(const client_server_protocol::Request &request, const JsonResponse &refusal);

    // The network message processor's server; null without a processor.
    KestroServer *server() const;
    // The server's engine; null without a server.
    Engine *engine() const;

protected:
    // The reply for a request whose target does not exist: 404 with the
    // not-found text.
    virtual JsonResponse missingTargetReply(const QString &notFoundText);

    // Writes the reply into the context's response once the commit gate lets
    // it out; nothing when the context is gone. When the writes it reports
    // are lost, the client gets a 500 instead.
    void writeReply(const JsonResponse &reply);
    // writeReply, then deleteLater.
    void finish(const JsonResponse &reply);
    // For a handler that writes a reply of its own (a file): the client has
    // its answer, so no second one is made up when the protocol handler ends.
    void setReplied() { m_isReplied = true; }

    // The bytes the reply that createJsonResponse builds sends, when a route
    // knows them (a page of a list); 0 otherwise.
    qint64 m_replyBytes = 0;
    qint64 m_userId = -1;
    QByteArray m_userSessionId;
    QPointer<HttpRequestContext> m_httpRequestContext;
    NetworkMessageProcessor *m_networkMessageProcessor = nullptr;

private:
    // How often a reply waiting for its share of the pool's budget asks again.
    static constexpr int kPoolRetryMillis = 10;

    // Takes the share of the budget for a reply of bytes and builds it on
    // the pool, or asks again a little later while the budget is spent.
    void waitForPool(JsonReplyTask::Build build, qint64 bytes);
    // Builds and writes the reply on the pool, then finishes with it.
    void replyFromPool(JsonReplyTask::Build build, std::shared_ptr<PooledAnswerBudget::Share> share);

    bool m_isReplied = false;
    // The reply waits for the pool or is being built there.
    bool m_isReplyPooled = false;
};

} // namespace http_request_processor_impl
