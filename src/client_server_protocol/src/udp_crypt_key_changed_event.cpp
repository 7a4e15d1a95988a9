/*
 * Converts the UDP key event to and from its one-element argument list and renders it as debug
 * text. fromArgs reads index 0 as a byte array and falls back to the null event when that fails.
 * toArgs writes the key back as that single element, so the two sides match.
 */
#include "client_server_protocol/src/udp_crypt_key_changed_event.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UdpCryptKeyChangedEvent::UdpCryptKeyChangedEvent()
    : NetworkMessage(NetworkMessageType::UdpCryptKeyChangedEvent, true)
{
}

UdpCryptKeyChangedEvent::UdpCryptKeyChangedEvent(const QByteArray &udpCryptKey)
    : NetworkMessage(NetworkMessageType::UdpCryptKeyChangedEvent, false)
    , m_udpCryptKey(udpCryptKey)
{
}

UdpCryptKeyChangedEvent UdpCryptKeyChangedEvent::fromArgs(const ArgList &args)
{
    QByteArray udpCryptKey;
    if (!args.getByteArray(0, &udpCryptKey)) {
        // Index 0 is passed as the secret position, so the key bytes stay out of this log line.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {0});
        return UdpCryptKeyChangedEvent();
    }
    return UdpCryptKeyChangedEvent(udpCryptKey);
}

ArgList UdpCryptKeyChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_udpCryptKey);
    return args;
}

QString UdpCryptKeyChangedEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    // Only the length goes into the text, for example 32 for a full key, so the key's bytes are
    // not part of the debug output.
    builder.add(QStringLiteral("m_udpCryptKey.size()"), QString::number(m_udpCryptKey.size()));
    return builder.toString();
}

} // namespace client_server_protocol
