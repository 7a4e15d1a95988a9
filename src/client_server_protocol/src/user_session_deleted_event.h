#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A session of the user ended; named by the 16-byte hash of its id.
//
// Argument: ByteArray session id hash.
class UserSessionDeletedEvent : public NetworkMessage
{
public:
    // The null event: empty hash.
    UserSessionDeletedEvent();
    explicit UserSessionDeletedEvent(const QByteArray &userSessionIdHash);

    const QByteArray &userSessionIdHash() const { return m_userSessionIdHash; }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null event.
    static UserSessionDeletedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The hash in hexadecimal.
    QString toString() const override;

private:
    QByteArray m_userSessionIdHash;
};

} // namespace client_server_protocol
