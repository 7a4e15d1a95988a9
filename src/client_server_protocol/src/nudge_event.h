#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A room member nudged the receiving user: sent to each of the user's
// sessions.
//
// Arguments: Int64 room id, Int64 sender user id.
class NudgeEvent : public NetworkMessage
{
public:
    // The null event: room and sender 0.
    NudgeEvent();
    NudgeEvent(qint64 roomId, qint64 senderUserId);

    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static NudgeEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_senderUserId;
};

} // namespace client_server_protocol
