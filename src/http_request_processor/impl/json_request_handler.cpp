/*
 * Runs one web API request through the protocol layer and answers it once. process builds the
 * protocol request, gets a protocol handler from the network message processor and starts it. The
 * handler's responseCreated goes to onResponseCreated, which either writes the JSON reply at once
 * through finish or hands the building to the global thread pool once PooledAnswerBudget grants a
 * share, retrying on a timer meanwhile. Every answer ends in writeReply, which holds the write
 * back while the server's commit gate is closed. The destroyed hook reads m_isReplied and
 * m_isReplyPooled to tell whether the protocol handler left the client unanswered.
 */
#include "http_request_processor/impl/json_request_handler.h"

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"
#include "http_request_processor/impl/json_reply_task.h"
#include "http_request_processor/impl/missing_request_target.h"
#include "http_request_processor/impl/response_error_reply.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/network_message_processor.h"
#include "network_message_processor/request_handler.h"
#include "storage/storage_interface/storage_exception.h"
#include "tcp_connection/commit_gate.h"
#include "web_server_kit/http_server_core/http_request_context.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace http_request_processor_impl {

// Only stores its arguments, which process reads, so init must come first; a userId of -1 keeps
// the request on the pre-login handlers.
void JsonRequestHandler::init(qint64 userId, const QByteArray &userSessionId, HttpRequestContext *httpRequestContext,
                              NetworkMessageProcessor *networkMessageProcessor)
{
    m_userId = userId;
    m_userSessionId = userSessionId;
    m_httpRequestContext = httpRequestContext;
    m_networkMessageProcessor = networkMessageProcessor;
}

void JsonRequestHandler::process()
{
    // The request is owned here and deleted when process returns, after the protocol handler has
    // been started with it.
    std::unique_ptr<client_server_protocol::Request> request;
    try {
        request.reset(createRequest());
    } catch (const StorageException &exception) {
        qCritical().noquote() << "Cannot build the request of a web request:" << exception.toString();
        finish(JsonResponse::internalServerError(RequestHandler::storageFailureText()));
        return;
    }
    // A route whose createRequest gives null (the default) answers 400 with empty text, which
    // leaves errorText out of the JSON.
    if (!request) {
        finish(JsonResponse(HttpResponseStatusCode(400), QString()));
        return;
    }
    bool isRefused = false;
    RequestHandler *requestHandler = tryCreateRequestHandler(*request, m_userSessionId, &isRefused);
    if (!requestHandler) {
        const JsonResponse cannotCreate = JsonResponse::internalServerError(
            QStringLiteral("Cannot create RequestHandler for ") + request->type().name());
        // A refusal passes the 500 along as its fallback; refusedRequestReply replaces it only
        // when the named target is missing.
        finish(isRefused ? refusedRequestReply(*request, cannotCreate) : cannotCreate);
        return;
    }
    connect(requestHandler, &RequestHandler::responseCreated, this,
            [this](client_server_protocol::Response *response) { onResponseCreated(response); });
    // A protocol handler that ends without a response still gets its client an answer.
    const QString typeName = request->type().name();
    connect(requestHandler, &QObject::destroyed, this, [this, typeName] {
        // A pooled reply counts as answered here, since it is still on its way through the budget
        // wait or the pool.
        if (!m_isReplied && !m_isReplyPooled) {
            qCritical() << "No response was created for" << typeName;
            finish(JsonResponse::internalServerError(QStringLiteral("No response was created for ") + typeName));
        }
    });
    requestHandler->start();
}

client_server_protocol::Request *JsonRequestHandler::createRequest()
{
    return nullptr;
}

QJsonObject JsonRequestHandler::responseToJson(const client_server_protocol::Response &)
{
    return {};
}

JsonResponse JsonRequestHandler::createJsonResponse(const client_server_protocol::Response &response)
{
    if (response.error().errorCode() != client_server_protocol::ResponseErrorCode::NoError) {
        return responseErrorReply(response.error());
    }
    return JsonResponse(responseToJson(response));
}

JsonResponse JsonRequestHandler::missingTargetReply(const QString &notFoundText)
{
    return JsonResponse(HttpResponseStatusCode(404), notFoundText);
}

Engine *JsonRequestHandler::engine() const
{
    KestroServer *kestroServer = server();
    return kestroServer ? kestroServer->engine() : nullptr;
}

JsonResponse JsonRequestHandler::refusedRequestReply(const client_server_protocol::Request &request,
                                                     const JsonResponse &refusal)
{
    try {
        const QString missing = missingRequestTarget(request, engine());
        // An empty text from missingRequestTarget keeps the caller's refusal; any other text
        // becomes the body of the 404.
        return missing.isEmpty() ? refusal : missingTargetReply(missing);
    } catch (const StorageException &exception) {
        qCritical().noquote() << "Cannot answer a refused web request:" << exception.toString();
        return JsonResponse::internalServerError(RequestHandler::storageFailureText());
    }
}

void JsonRequestHandler::onResponseCreated(client_server_protocol::Response *response)
{
    // Taking ownership first means every early return deletes the response, including one that
    // arrives after the reply went out.
    std::unique_ptr<client_server_protocol::Response> owned(response);
    if (m_isReplied) {
        return;
    }
    if (owned && owned->error().errorCode() == client_server_protocol::ResponseErrorCode::NoError) {
        PooledReply pooled = pooledReply(*owned);
        // A route without a pooled build, or one below kMinPooledBytes, falls through to the
        // ordinary path below.
        if (pooled.build && pooled.bytes >= PooledAnswerBudget::kMinPooledBytes) {
            m_isReplyPooled = true;
            // JsonReplyTask::Build is a std::function and must be copyable, so the response moves
            // from the unique_ptr into a shared_ptr that the lambda can copy; it lives as long as
            // the build does.
            const std::shared_ptr<const client_server_protocol::Response> shared(owned.release());
            waitForPool([shared, build = std::move(pooled.build)] { return JsonResponse(build(*shared)); },
                        pooled.bytes);
            return;
        }
    }
    // Stays this 500 only when the protocol handler emitted a null response.
    JsonResponse reply = JsonResponse::internalServerError(QStringLiteral("No response"));
    if (owned) {
        // Replies that read the engine beside the response may meet a storage failure.
        try {
            reply = createJsonResponse(*owned);
        } catch (const StorageException &exception) {
            qCritical().noquote() << "Cannot answer a web request:" << exception.toString();
            reply = JsonResponse::internalServerError(RequestHandler::storageFailureText());
        }
    }
    // This second pooled path covers routes that build their JSON here but set m_replyBytes; only
    // replies that reply.isOk() accepts are moved off, so error replies are still written at once.
    if (reply.isOk() && m_replyBytes >= PooledAnswerBudget::kMinPooledBytes) {
        // Read here, written out there: the pool thread holds the only copy
        // of the members, so writing them copies nothing first.
        m_isReplyPooled = true;
        waitForPool([reply = std::move(reply)]() mutable { return std::move(reply); }, m_replyBytes);
        return;
    }
    finish(reply);
}

JsonRequestHandler::PooledReply JsonRequestHandler::pooledReply(const client_server_protocol::Response &) const
{
    return {};
}

void JsonRequestHandler::waitForPool(JsonReplyTask::Build build, qint64 bytes)
{
    if (!m_httpRequestContext) {
        // Its client went away while it waited: nothing to build.
        finish(JsonResponse());
        return;
    }
    // A reply larger than the whole budget takes all of it.
    if (std::shared_ptr<PooledAnswerBudget::Share> share =
            PooledAnswerBudget::take(std::min(bytes, PooledAnswerBudget::kMaxBytes))) {
        replyFromPool(std::move(build), std::move(share));
        return;
    }
    // Built here it would hold every other client for as long as it takes:
    // it waits for the budget instead.
    QTimer::singleShot(kPoolRetryMillis, this, [this, build = std::move(build), bytes] { waitForPool(build, bytes); });
}

void JsonRequestHandler::replyFromPool(JsonReplyTask::Build build, std::shared_ptr<PooledAnswerBudget::Share> share)
{
    // The share rides inside the task's build, so the budget stays held until the task lets go of
    // that build.
    auto *task = new JsonReplyTask([build = std::move(build), share = std::move(share)] { return build(); });
    // A handler gone meanwhile (its client left) drops the reply.
    connect(task, &JsonReplyTask::done, this, [this](const JsonResponse &reply) { finish(reply); });
    JsonReplyTask::start(task);
}

RequestHandler *JsonRequestHandler::tryCreateRequestHandler(const client_server_protocol::Request &request,
                                                            const QByteArray &userSessionId, bool *isRefused)
{
    // isRefused is reset first, so the caller sees false on every path except the refused one.
    if (isRefused) {
        *isRefused = false;
    }
    if (!m_networkMessageProcessor) {
        qCritical() << "Cannot create RequestHandler for" << request.type().name();
        return nullptr;
    }
    RequestHandler *requestHandler = nullptr;
    if (m_userId == -1) {
        requestHandler = m_networkMessageProcessor->createPreLoginRequestHandler(request);
    } else {
        const Permission permission = m_networkMessageProcessor->checkPermission(request, m_userId);
        if (!permission.isGranted()) {
            // The client's mistake, answered as a refusal: not a fault of the server.
            qWarning().noquote() << "Permission denied for" << request.type().name() << ";" << permission.toString();
            if (isRefused) {
                *isRefused = true;
            }
            return nullptr;
        }
        requestHandler = m_networkMessageProcessor->createPostLoginRequestHandler(request, m_userId, userSessionId);
    }
    if (!requestHandler) {
        qCritical() << "Cannot create RequestHandler for" << request.type().name();
    }
    return requestHandler;
}

KestroServer *JsonRequestHandler::server() const
{
    return m_networkMessageProcessor ? m_networkMessageProcessor->server() : nullptr;
}

void JsonRequestHandler::writeReply(const JsonResponse &reply)
{
    // Set before the context check, so a reply dropped for a vanished client still counts as the
    // answer and the destroyed hook makes up no second one.
    m_isReplied = true;
    HttpRequestContext *context = m_httpRequestContext;
    if (!context) {
        return;
    }
    KestroServer *kestroServer = server();
    CommitGate *commitGate = kestroServer ? kestroServer->commitGate() : nullptr;
    // With no server, no gate, or an open gate the reply is written at once; only a closed gate
    // defers it.
    if (!commitGate || commitGate->isOpen()) {
        reply.writeTo(context->response());
        return;
    }
    // Both callbacks reach the context only through this QPointer, so a context deleted before the
    // gate calls them is skipped.
    const QPointer<HttpRequestContext> guarded(context);
    commitGate->pass(
        context,
        [guarded, reply] {
            if (guarded) {
                reply.writeTo(guarded->response());
            }
        },
        [guarded] {
            if (guarded) {
                qWarning() << "Answering a web request with an error: the writes it reported were lost";
                // On the failure path any Set-Cookie header already on the response is removed
                // before the 500 replaces the reply.
                guarded->response()->headers().removeHeader(QStringLiteral("Set-Cookie"));
                JsonResponse::internalServerError(RequestHandler::storageFailureText()).writeTo(guarded->response());
            }
        });
}

void JsonRequestHandler::finish(const JsonResponse &reply)
{
    writeReply(reply);
    // deleteLater rather than delete, because finish is reached from signal handlers and timer
    // callbacks of this very object.
    deleteLater();
}

} // namespace http_request_processor_impl
