/*
 * Answers the status route from the authentication already stored on the handler: the user id and
 * the session id as hex, with no protocol round trip.
 */
#include "http_request_processor/impl/handlers/get_status_json_request_handler.h"

namespace http_request_processor_impl {

void GetStatusJsonRequestHandler::process()
{
    QJsonObject json;
    json.insert(QStringLiteral("userId"), m_userId);
    json.insert(QStringLiteral("userSessionId"), QString::fromLatin1(m_userSessionId.toHex()));
    finish(JsonResponse(json));
}

} // namespace http_request_processor_impl
