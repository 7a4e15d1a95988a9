#pragma once

#include "kestro_server_control_executor/control_protocol/network_message_type_list.h"
#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace kestro_server_control_protocol {

// The signed 16-bit number in front of every control message, naming its
// class; Unknown (0) stands for a number that names none.
//
// Constant and safe to use from any thread.
class NetworkMessageType
{
public:
    enum Value : qint16 {
        QTAUX_CLOSED_SET_ENUMERATOR(0, Unknown)
        KESTRO_SERVER_CONTROL_PROTOCOL_MESSAGE_TYPES(QTAUX_CLOSED_SET_ENUMERATOR)
    };

    constexpr NetworkMessageType() = default;
    constexpr NetworkMessageType(Value value) : m_value(value) {}
    // Takes the raw number without a check; numbers from outside go through fromInt.
    constexpr explicit NetworkMessageType(qint16 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // A listed number as it is; any other logs "Unexpected value:" with the
    // number at critical level and gives Unknown.
    static NetworkMessageType fromInt(int value);

    constexpr Value value() const { return m_value; }
    constexpr qint16 toInt() const { return m_value; }

    // The class name, or "Unknown"; a number outside the list logs
    // "Unexpected m_value:" at critical level and is named in decimal.
    QString name() const;

    friend constexpr bool operator==(NetworkMessageType a, NetworkMessageType b) = default;

private:
    Value m_value = Unknown;
};

} // namespace kestro_server_control_protocol
