#pragma once

#include "web_server_kit/http_server_core/http_response_status_code.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QMetaType>
#include <QtCore/QString>

class HttpResponse;

namespace http_request_processor_impl {

// The reply of every web API request: a status, the members of the JSON body
// and an error text. Written as one JSON object that always carries its own
// status as "httpStatusCode" and, when there is one, the "errorText".
class JsonResponse
{
public:
    // 200 with an empty object.
    JsonResponse();
    // 200 with the object.
    explicit JsonResponse(const QJsonObject &json);
    // The status with an empty object and the text (empty: no "errorText").
    JsonResponse(HttpResponseStatusCode statusCode, const QString &errorText);

    static JsonResponse badRequest(const QString &errorText);
    static JsonResponse internalServerError(const QString &errorText);
    // 400 "JSON Parse Error: " and the parser's description.
    static JsonResponse jsonParseError(const QJsonParseError &error);

    HttpResponseStatusCode statusCode() const { return m_statusCode; }
    const QJsonObject &json() const { return m_json; }
    const QString &errorText() const { return m_errorText; }
    bool isOk() const { return m_statusCode.value() == 200; }

    // The body object as written: the members, "httpStatusCode" (replacing a
    // member of that name) and "errorText" when not empty.
    QJsonObject toJsonObject() const;

    // The same reply with its body written out, so that sending it costs no
    // more than the copy: a large body is written on a pool thread. Its json()
    // is empty: the body alone holds the members. Any thread.
    JsonResponse written() const &;
    // The same, taking the members over instead of copying them first.
    JsonResponse written() &&;
    // The bytes of the body written(); 0 before.
    qsizetype writtenSize() const { return m_body.size(); }

    // Sets the status and sends the body as indented UTF-8 JSON, releasing the
    // response. The content type is the caller's.
    void writeTo(HttpResponse *response) const;

private:
    // The members with the status and error text added.
    static QJsonObject withStatus(QJsonObject json, HttpResponseStatusCode statusCode, const QString &errorText);
    // toJsonObject() as indented UTF-8 JSON.
    QByteArray body() const;

    HttpResponseStatusCode m_statusCode;
    QJsonObject m_json;
    QString m_errorText;
    // The body, once written() has written it.
    QByteArray m_body;
};

} // namespace http_request_processor_impl

Q_DECLARE_METATYPE(http_request_processor_impl::JsonResponse)
