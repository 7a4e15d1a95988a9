#pragma once

#include "kestro_server_control_executor/control_protocol/network_message_type.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

// The messages between a hosted server and the control server that
// administers it: a small set of their own, apart from the client protocol.
namespace kestro_server_control_protocol {

// The base of every control message: its type and a null state (true for a
// message that could not be read). A value type; subclasses add their fields.
//
// Byte form: the type as two bytes, little-endian, then the bytes of toArgs();
// the frame around it gives the length.
class NetworkMessage
{
public:
    using NetworkMessageType = kestro_server_control_protocol::NetworkMessageType;

    virtual ~NetworkMessage();

    virtual ArgList toArgs() const = 0;
    virtual QString toString() const = 0;

    NetworkMessageType type() const { return m_type; }
    bool isNull() const { return m_isNull; }
    QByteArray toByteArray() const;

    // The message the bytes hold, or null. Every refusal logs one critical
    // reason: fewer than 2 bytes ("serializedNetworkMessage.length() too
    // small: "), a type outside the list ("Unexpected
    // NetworkMessage::NetworkMessageType:" with the number read), arguments
    // that do not parse ("Cannot create args") or do not fit the class ("Wrong
    // args:", then "Cannot create <class> from QByteArray"). Never throws.
    static std::unique_ptr<NetworkMessage> createFromByteArray(const QByteArray &serializedNetworkMessage);

protected:
    NetworkMessage(NetworkMessageType type, bool isNull);
    NetworkMessage(const NetworkMessage &) = default;
    NetworkMessage &operator=(const NetworkMessage &) = default;

    // "<TypeName>[Null]" for a null message, else "<TypeName>[" + members + "]".
    QString debugText(const QString &members) const;

private:
    NetworkMessageType m_type;
    bool m_isNull;
};

} // namespace kestro_server_control_protocol
