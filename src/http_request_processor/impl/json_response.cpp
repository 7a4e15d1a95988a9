#include "http_request_processor/impl/json_response.h"

#include "web_server_kit/http_server_core/http_response.h"

#include <QtCore/QJsonDocument>

namespace http_request_processor_impl {

namespace {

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

QJsonObject JsonResponse::toJsonObject() const
{
    QJsonObject json = m_json;
    json.insert(QStringLiteral("httpStatusCode"), m_statusCode.value());
    if (!m_errorText.isEmpty()) {
        json.insert(QStringLiteral("errorText"), m_errorText);
    }
    return json;
}

JsonResponse JsonResponse::written() const
{
    JsonResponse reply(m_statusCode, m_errorText);
    reply.m_body = body();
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
    response->send(m_body.isNull() ? body() : m_body);
}

} // namespace http_request_processor_impl
