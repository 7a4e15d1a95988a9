/*
 * Makes an event's wire text, returning the text given at construction when there is one, so a
 * shared event is serialized once.
 */
#include "http_request_processor/impl/websockets/json_event.h"

#include <QtCore/QJsonDocument>

namespace http_request_processor_impl {

QString JsonEvent::toJsonText() const
{
    if (!m_text.isEmpty()) {
        return m_text;
    }
    const QJsonObject json{{QStringLiteral("type"), m_type.name()}, {QStringLiteral("data"), m_data}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
}

} // namespace http_request_processor_impl
