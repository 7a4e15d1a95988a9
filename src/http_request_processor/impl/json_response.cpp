/*
 * A web reply as a status, an error text and a JSON object, merged into one JSON body when
 * written: withStatus adds httpStatusCode and, when it is not empty, errorText. written() renders
 * that body ahead of time, so that writeTo sends it without building it again.
 */
#include "http_request_processor/impl/json_response.h"

#include "web_server_kit/http_server_core/http_response.h"

#include <QtCore/QJsonDocument>

#include <utility>

namespace http_request_processor_impl {

namespace {

// Registered so that JsonResponse can travel through queued signals such as JsonReplyTask::done.
const int kJsonResponseMetaTypeId = qRegisterMetaType<JsonResponse>("http_request_processor_impl::JsonResponse");

} // namespace

JsonResponse::JsonResponse()
    : m_statusCode(200)
{
}

JsonResponse::JsonResponse(const QJsonObject &json)
    : m_statusCode(200)
    , m_json(json)
{
}

JsonResponse::JsonResponse(HttpResponseStatusCode statusCode, const QString &errorText)
    : m_statusCode(statusCode)
    , m_errorText(errorText)
{
}

JsonResponse JsonResponse::badRequest(const QString &errorText)
{
    return JsonResponse(HttpResponseStatusCode(400), errorText);
}

JsonResponse JsonResponse::internalServerError(const QString &errorText)
{
    return JsonResponse(HttpResponseStatusCode(500), errorText);
}

JsonResponse JsonResponse::jsonParseError(const QJsonParseError &error)
{
    return badRequest(QStringLiteral("JSON Parse Error: ") + error.errorString());
}

QJsonObject JsonResponse::withStatus(QJsonObject json, HttpResponseStatusCode statusCode, const QString &errorText)
{
    // E.g. a 404 with text x adds "httpStatusCode": 404 and "errorText": "x" over the object's own
    // keys; an empty text adds no errorText.
    json.insert(QStringLiteral("httpStatusCode"), statusCode.value());
    if (!errorText.isEmpty()) {
        json.insert(QStringLiteral("errorText"), errorText);
    }
    return json;
}

QJsonObject JsonResponse::toJsonObject() const
{
    return withStatus(m_json, m_statusCode, m_errorText);
}

JsonResponse JsonResponse::written() const &
{
    JsonResponse reply(m_statusCode, m_errorText);
    // The const version serializes a copy through body() and leaves this object unchanged.
    reply.m_body = body();
    return reply;
}

JsonResponse JsonResponse::written() &&
{
    JsonResponse reply(m_statusCode, m_errorText);
    // Inserting into members shared with this reply would copy them all
    // (megabytes of texts) first.
    reply.m_body =
        QJsonDocument(withStatus(std::move(m_json), m_statusCode, m_errorText)).toJson(QJsonDocument::Indented);
    m_json = QJsonObject();
    return reply;
}

QByteArray JsonResponse::body() const
{
    return QJsonDocument(toJsonObject()).toJson(QJsonDocument::Indented);
}

void JsonResponse::writeTo(HttpResponse *response) const
{
    (void)kJsonResponseMetaTypeId;
    response->setStatusCode(m_statusCode);
    // A null m_body means written() was never called, so the body is rendered now.
    response->send(m_body.isNull() ? body() : m_body);
}

} // namespace http_request_processor_impl
