#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/src/call_end_reason.h"
#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A call ended for the receiving session, and why.
//
// Arguments: ByteArray call id, Int8 reason.
class CallEndedEvent : public NetworkMessage
{
public:
    // The null event: empty call id, reason Failed.
    CallEndedEvent();
    CallEndedEvent(const QByteArray &callId, CallEndReason reason);

    const QByteArray &callId() const { return m_callId; }
    CallEndReason reason() const { return m_reason; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. The reason byte is signed; a number
    // outside the reasons reads as Failed (logged by CallEndReason::fromInt)
    // and the event stays valid. Further arguments are ignored.
    static CallEndedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QByteArray m_callId;
    CallEndReason m_reason;
};

} // namespace client_server_protocol
