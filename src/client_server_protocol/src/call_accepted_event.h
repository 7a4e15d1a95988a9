#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A callee session accepted the call: sent to the caller's session.
//
// Argument: ByteArray call id.
class CallAcceptedEvent : public NetworkMessage
{
public:
    // The null event: empty call id.
    CallAcceptedEvent();
    explicit CallAcceptedEvent(const QByteArray &callId);

    const QByteArray &callId() const { return m_callId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static CallAcceptedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QByteArray m_callId;
};

} // namespace client_server_protocol
