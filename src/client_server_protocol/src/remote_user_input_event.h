#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// Input of a controlling user (the master) for the screen of the publisher
// (the slave) in a room; relayed unchanged to the slave's sessions whose grant
// names the master. The master id is the client's claim: whoever relays the
// event checks it against the sender.
//
// Arguments: Int64 room id, Int64 master user id, Int64 slave user id,
// ByteArray input (coded by the clients; the server never reads it).
class RemoteUserInputEvent : public NetworkMessage
{
public:
    // The null event: the three ids -1, no input.
    RemoteUserInputEvent();
    RemoteUserInputEvent(qint64 roomId, qint64 masterUserId, qint64 slaveUserId, const QByteArray &eventData);

    qint64 roomId() const { return m_roomId; }
    qint64 masterUserId() const { return m_masterUserId; }
    qint64 slaveUserId() const { return m_slaveUserId; }
    const QByteArray &eventData() const { return m_eventData; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static RemoteUserInputEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The input as its byte count: "m_eventData=QByteArray[size=5]".
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_masterUserId;
    qint64 m_slaveUserId;
    QByteArray m_eventData;
};

} // namespace client_server_protocol
