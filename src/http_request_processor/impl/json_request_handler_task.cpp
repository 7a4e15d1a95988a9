/*
 * Runs one protocol request for a multi-step web request and turns its outcome into a single
 * finished signal. startRequest gets a handler through the owning JsonRequestHandler, hooks its
 * responseCreated and destroyed signals, and starts it; subclasses react in onResponseCreated and
 * call finish.
 */
#include "http_request_processor/impl/json_request_handler_task.h"

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"
#include "http_request_processor/impl/json_request_handler.h"
#include "network_message_processor/request_handler.h"

#include <QtCore/QDebug>

#include <memory>

namespace http_request_processor_impl {

JsonRequestHandlerTask::JsonRequestHandlerTask(JsonRequestHandler *jsonRequestHandler)
    : QObject(jsonRequestHandler)
    , m_jsonRequestHandler(jsonRequestHandler)
{
}

void JsonRequestHandlerTask::onResponseCreated(const client_server_protocol::Response &)
{
}

bool JsonRequestHandlerTask::startRequest(const client_server_protocol::Request &request, bool *isRefused)
{
    // An empty session id is passed here, unlike JsonRequestHandler::process, which passes the
    // user's.
    RequestHandler *requestHandler = m_jsonRequestHandler->tryCreateRequestHandler(request, QByteArray(), isRefused);
    if (!requestHandler) {
        return false;
    }
    // Reset for each request, so one task can run several requests in turn while the flag drops
    // duplicate responses to the current one.
    m_isResponseReceived = false;
    connect(requestHandler, &RequestHandler::responseCreated, this, [this](client_server_protocol::Response *response) {
        const std::unique_ptr<client_server_protocol::Response> owned(response);
        if (m_isResponseReceived || m_isFinished) {
            return;
        }
        m_isResponseReceived = true;
        if (owned) {
            onResponseCreated(*owned);
        } else {
            finish(JsonResponse::internalServerError(QStringLiteral("No response")));
        }
    });
    const QString typeName = request.type().name();
    connect(requestHandler, &QObject::destroyed, this, [this, typeName] {
        if (!m_isResponseReceived && !m_isFinished) {
            qCritical() << "No response was created for" << typeName;
            finish(JsonResponse::internalServerError(QStringLiteral("No response was created for ") + typeName));
        }
    });
    requestHandler->start();
    return true;
}

void JsonRequestHandlerTask::finish(const JsonResponse &result)
{
    // Guarded so that the destroyed hook and a subclass can both reach finish, and only the first
    // result is emitted.
    if (m_isFinished) {
        return;
    }
    m_isFinished = true;
    emit finished(result);
    deleteLater();
}

} // namespace http_request_processor_impl
