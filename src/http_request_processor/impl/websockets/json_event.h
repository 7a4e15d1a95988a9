#pragma once

#include "http_request_processor/impl/websockets/json_event_type.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace http_request_processor_impl {

// One event of the web event stream: a type and its data.
class JsonEvent
{
public:
    JsonEvent(JsonEventType type, const QJsonObject &data)
        : m_type(type)
        , m_data(data)
    {
    }
    // With its text already made (the same event shared by many streams).
    JsonEvent(JsonEventType type, const QJsonObject &data, const QString &text)
        : m_type(type)
        , m_data(data)
        , m_text(text)
    {
    }

    JsonEventType type() const { return m_type; }
    const QJsonObject &data() const { return m_data; }

    // The wire form: {"data": ..., "type": name} as indented JSON, one
    // WebSocket text message.
    QString toJsonText() const;

private:
    JsonEventType m_type;
    QJsonObject m_data;
    QString m_text; // empty until made
};

} // namespace http_request_processor_impl
