#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// The session's current UDP key (32 bytes), with which the client and the
// server encrypt the session's UDP datagrams. Sent after a login and at every
// renewal of the key.
//
// Argument: ByteArray key.
class UdpCryptKeyChangedEvent : public NetworkMessage
{
public:
    // The null event: empty key.
    UdpCryptKeyChangedEvent();
    explicit UdpCryptKeyChangedEvent(const QByteArray &udpCryptKey);

    const QByteArray &udpCryptKey() const { return m_udpCryptKey; }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null event. Further elements are ignored.
    static UdpCryptKeyChangedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The key's size only, never its bytes.
    QString toString() const override;

private:
    QByteArray m_udpCryptKey;
};

} // namespace client_server_protocol
