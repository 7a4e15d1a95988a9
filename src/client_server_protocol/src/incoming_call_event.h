#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A user calls: sent to every connected session of the callee.
//
// Arguments: ByteArray call id, Int64 room id, Int64 caller user id.
class IncomingCallEvent : public NetworkMessage
{
public:
    // The null event: empty call id, room and caller 0.
    IncomingCallEvent();
    IncomingCallEvent(const QByteArray &callId, qint64 roomId, qint64 callerUserId);

    const QByteArray &callId() const { return m_callId; }
    qint64 roomId() const { return m_roomId; }
    qint64 callerUserId() const { return m_callerUserId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static IncomingCallEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QByteArray m_callId;
    qint64 m_roomId;
    qint64 m_callerUserId;
};

} // namespace client_server_protocol
