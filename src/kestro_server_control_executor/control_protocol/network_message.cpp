/*
 * Turns control messages into bytes and back. toByteArray writes the two-byte little-endian type,
 * then the subclass's serialized argument list. createFromByteArray reads the type and refuses
 * numbers outside the list. It then parses the rest into an ArgList and hands it to the matching
 * class's fromArgs, through a switch built from the message type list. Every failure ends in a
 * logged critical line and a null pointer.
 */
#include "kestro_server_control_executor/control_protocol/network_message.h"

#include "kestro_server_control_executor/control_protocol/create_or_update_admin_account_command.h"
#include "kestro_server_control_executor/control_protocol/ping_request.h"
#include "kestro_server_control_executor/control_protocol/ping_response.h"
#include "kestro_server_control_executor/control_protocol/server_error_event.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_request.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_response.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>

namespace kestro_server_control_protocol {

namespace network_message {

// Width of the type prefix; a qint16 is written and read, so it must stay 2.
constexpr qsizetype kTypeSize = 2;

// Shared by every switch case. A null result from fromArgs, which has already logged "Wrong
// args:", adds a second line naming the class and becomes nullptr. Otherwise the value is moved to
// the heap as its own class.
template<typename Message>
std::unique_ptr<NetworkMessage> readMessage(const ArgList &args)
{
    Message message = Message::fromArgs(args);
    if (message.isNull()) {
        qCritical().noquote() << "Cannot create" << message.type().name() << "from QByteArray";
        return nullptr;
    }
    return std::make_unique<Message>(std::move(message));
}

} // namespace network_message

NetworkMessage::NetworkMessage(NetworkMessageType type, bool isNull)
    : m_type(type)
    , m_isNull(isNull)
{
}

NetworkMessage::~NetworkMessage() = default;

QByteArray NetworkMessage::toByteArray() const
{
    const QByteArray args = toArgs().toByteArray();
    // Left uninitialized because the next line overwrites both bytes.
    QByteArray bytes(network_message::kTypeSize, Qt::Uninitialized);
    qToLittleEndian<qint16>(m_type.toInt(), bytes.data());
    bytes.append(args);
    return bytes;
}

std::unique_ptr<NetworkMessage> NetworkMessage::createFromByteArray(const QByteArray &serializedNetworkMessage)
{
    // Starts as Unknown, so a too-short input falls through to the Unknown check below and returns
    // there, logging the type line with 0 after the length line.
    qint16 typeValue = NetworkMessageType::Unknown;
    if (serializedNetworkMessage.size() < network_message::kTypeSize) {
        qCritical().noquote() << QStringLiteral("serializedNetworkMessage.length() too small: %1. Must be at least %2")
                                     .arg(serializedNetworkMessage.size())
                                     .arg(network_message::kTypeSize);
    } else {
        typeValue = qFromLittleEndian<qint16>(serializedNetworkMessage.constData());
    }

    // An unlisted number is logged twice, once by fromInt and once below. For example, bytes 07 00
    // give 7, fromInt logs "Unexpected value:" and returns Unknown, and the next check logs 7
    // again.
    const NetworkMessageType type = NetworkMessageType::fromInt(typeValue);
    if (type == NetworkMessageType::Unknown) {
        // The number as it was read, so a type this server does not know is named.
        qCritical() << "Unexpected NetworkMessage::NetworkMessageType:" << typeValue;
        return nullptr;
    }
    ArgList args;
    // sliced(2) stays in range because reaching this line means at least 2 bytes were present;
    // exactly 2 bytes give an empty slice for ArgList to parse.
    if (!ArgList::fromByteArray(serializedNetworkMessage.sliced(network_message::kTypeSize), &args)) {
        qCritical() << "Cannot create args";
        return nullptr;
    }
    // One case per row of the type list, each calling readMessage with that class. Unknown has
    // already returned above, so its case only keeps the switch complete.
    switch (type.value()) {
#define KESTRO_SERVER_CONTROL_PROTOCOL_READ_CASE(id, Name)                                                             \
    case NetworkMessageType::Name:                                                                                     \
        return network_message::readMessage<Name>(args);
        KESTRO_SERVER_CONTROL_PROTOCOL_MESSAGE_TYPES(KESTRO_SERVER_CONTROL_PROTOCOL_READ_CASE)
#undef KESTRO_SERVER_CONTROL_PROTOCOL_READ_CASE
    case NetworkMessageType::Unknown:
        break;
    }
    return nullptr;
}

QString NetworkMessage::debugText(const QString &members) const
{
    // A null message hides its members, so a null PingRequest prints "PingRequest[Null]".
    return m_type.name() + (m_isNull ? QStringLiteral("[Null]") : QLatin1Char('[') + members + QLatin1Char(']'));
}

} // namespace kestro_server_control_protocol
