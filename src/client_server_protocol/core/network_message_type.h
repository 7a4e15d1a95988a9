#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

#include "client_server_protocol/core/network_message_type_list.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

namespace client_server_protocol {

// The type id of a message of the client-server protocol: the 16-bit number in
// front of every message on the wire, naming exactly one message class. Besides
// the message types it holds Unknown (0), what fromInt makes of a number that is
// not registered, and NetworkMessageWithCompressedArgsDataMark (0x7F00), the mark
// in front of a compressed message and, in a handshake's type list, the offer to
// receive compressed messages.
//
// Constant and safe to use from any thread.
class NetworkMessageType
{
public:
    enum Value : qint16 {
        Unknown = 0,
#define CLIENT_SERVER_PROTOCOL_TYPE_ENUMERATOR(id, Name, compression, built, ...) Name = id,
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_ENUMERATOR)
#undef CLIENT_SERVER_PROTOCOL_TYPE_ENUMERATOR
        NetworkMessageWithCompressedArgsDataMark = 0x7F00,
    };

    // Unknown.
    constexpr NetworkMessageType() = default;
    constexpr NetworkMessageType(Value value) : m_value(value) {}
    // Takes the raw number without a check; numbers from outside go through fromInt.
    constexpr explicit NetworkMessageType(qint16 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // The registered value (Unknown and the mark included) without a log; any
    // other number logs "Unexpected value:" at critical level and gives Unknown.
    static NetworkMessageType fromInt(int value);
    // Every registered value, Unknown and the mark included, ascending. Built on
    // the first call (thread-safe) and the same list for the process's life.
    static const FlatSet<NetworkMessageType> &allValues();

    constexpr Value value() const { return m_value; }
    constexpr qint16 toInt() const { return m_value; }

    // The message class's name, "Unknown" or "NetworkMessageWithCompressedArgsDataMark";
    // an unregistered value logs "Unexpected m_value:" at critical level and
    // gives the number in decimal.
    QString name() const;
    // False only for the types whose payload never shrinks (pictures, thumbnails,
    // camera snapshots, audio, video and screen frames); true for everything
    // else, Unknown, the mark and unregistered values included.
    bool isCompressible() const;
    // True for the types marked NotForLogs in the type list: their messages
    // hold secrets in their text. False for every other value.
    bool isNotForLogs() const;
    // The response type that answers a refused request of this type with the
    // refusal as its error (marked ErrorResponse in the type list); Unknown for
    // every other value.
    NetworkMessageType errorResponseType() const;

    friend constexpr bool operator==(NetworkMessageType a, NetworkMessageType b) = default;
    // Ascending by the signed 16-bit value.
    friend constexpr auto operator<=>(NetworkMessageType a, NetworkMessageType b) = default;

private:
    Value m_value = Unknown;
};

} // namespace client_server_protocol
