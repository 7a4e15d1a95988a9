#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The members of JsonEventType, one row each: X(number, Name).
#define KESTRO_JSON_EVENT_TYPE_MEMBERS(X) \
    X(0, TextMessagesCreated) \
    X(1, TextMessagesUpdated) \
    X(2, TextMessageDeleted) \
    X(3, RoomCreated) \
    X(4, RoomUpdated) \
    X(5, RoomDeleted)

namespace http_request_processor_impl {

// The kind of an event of the web event stream; name() is the "type" the
// client reads.
class JsonEventType
{
public:
    enum Value : qint32 { KESTRO_JSON_EVENT_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr JsonEventType(Value value)
        : m_value(value)
    {
    }
    // Takes the number without a check: name() reports one outside the set.
    constexpr explicit JsonEventType(qint32 value)
        : m_value(static_cast<Value>(value))
    {
    }

    constexpr Value value() const { return m_value; }

    // The member's name. A value outside the set logs "Unexpected JsonEventType
    // value:" and the number at critical level and is named by its number.
    QString name() const;

    friend constexpr bool operator==(JsonEventType a, JsonEventType b) = default;

private:
    Value m_value;
};

} // namespace http_request_processor_impl
