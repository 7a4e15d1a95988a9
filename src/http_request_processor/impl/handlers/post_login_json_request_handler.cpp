/*
 * Logs a Web client in. createRequest turns the JSON body into a LoginRequest. createJsonResponse
 * sorts the answer into a server fault, a refusal (401) or success, and responseToJson shapes
 * success as the user id and the hex session id. onResponseCreated sets the session cookie before
 * handing the response to the base. isLoggedIn is the single test used by both the reply and the
 * cookie, so the two agree.
 */
#include "http_request_processor/impl/handlers/post_login_json_request_handler.h"

#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "http_request_processor/impl/kestro_user_session_id_cookie.h"
#include "http_request_processor/impl/response_error_reply.h"
#include "web_server_kit/http_server_core/http_request_context.h"

#include <QtCore/QJsonDocument>

namespace http_request_processor_impl {

client_server_protocol::Request *PostLoginJsonRequestHandler::createRequest()
{
    if (!m_httpRequestContext) {
        return nullptr;
    }
    const QJsonDocument document = QJsonDocument::fromJson(m_httpRequestContext->request()->body());
    // A body that is not JSON returns null; a JSON array gives an empty object, so both
    // credentials read as empty strings.
    if (document.isNull()) {
        return nullptr;
    }
    const QJsonObject json = document.object();
    return new client_server_protocol::LoginRequest(
        client_server_protocol::Request::nextRequestId(), json.value(QStringLiteral("userName")).toString(),
        json.value(QStringLiteral("password")).toString(), ClientType::Web, QString(), false);
}

bool PostLoginJsonRequestHandler::isLoggedIn(const client_server_protocol::Response *response)
{
    const auto *loginResponse = dynamic_cast<const client_server_protocol::LoginResponse *>(response);
    // All three must hold: the LoginResponse type, a Success status and no protocol error; a null
    // pointer fails the cast and counts as not logged in.
    return loginResponse && loginResponse->status() == LoginResponseStatus::Success
           && loginResponse->error().errorCode() == client_server_protocol::ResponseErrorCode::NoError;
}

QJsonObject PostLoginJsonRequestHandler::responseToJson(const client_server_protocol::Response &response)
{
    const auto *loginResponse = dynamic_cast<const client_server_protocol::LoginResponse *>(&response);
    if (!loginResponse) {
        // Any other response type gives {}.
        return {};
    }
    QJsonObject json;
    json.insert(QStringLiteral("userId"), loginResponse->userId());
    json.insert(QStringLiteral("userSessionId"), QString::fromLatin1(loginResponse->userSessionId().toHex()));
    return json;
}

JsonResponse PostLoginJsonRequestHandler::createJsonResponse(const client_server_protocol::Response &response)
{
    // A login the server could not carry out is no refusal of the credentials.
    if (isServerFaultResponseError(response.error())) {
        return responseErrorReply(response.error());
    }
    // Any other failure, including an unexpected response type, is reported as bad credentials.
    if (!isLoggedIn(&response)) {
        return JsonResponse(HttpResponseStatusCode(401), QStringLiteral("The username or password is invalid."));
    }
    return JsonRequestHandler::createJsonResponse(response);
}

void PostLoginJsonRequestHandler::onResponseCreated(client_server_protocol::Response *response)
{
    if (m_httpRequestContext) {
        const auto *loginResponse = dynamic_cast<const client_server_protocol::LoginResponse *>(response);
        // loginResponse is dereferenced only after isLoggedIn has confirmed the cast; otherwise
        // the cookie carries an empty session id.
        KestroUserSessionIdCookie(isLoggedIn(response) ? loginResponse->userSessionId() : QByteArray())
            .applyTo(m_httpRequestContext->response());
    }
    // The cookie is applied before the base handler receives the response.
    JsonRequestHandler::onResponseCreated(response);
}

} // namespace http_request_processor_impl
