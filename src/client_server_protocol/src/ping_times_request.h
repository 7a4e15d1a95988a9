#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for the latest round trips of every user session of the users who share
// a room with the requester. Answered by PingTimesResponse.
//
// Arguments: Int32 request id, Int32 how many round trips per session.
class PingTimesRequest : public Request
{
public:
    // The null request: id 0, count 0.
    PingTimesRequest();
    PingTimesRequest(qint32 requestId, qint32 maxPingTimesCount);

    qint32 maxPingTimesCount() const { return m_maxPingTimesCount; }

    // Both arguments by index; otherwise "Wrong args:" at critical level and
    // the null request.
    static PingTimesRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint32 m_maxPingTimesCount;
};

} // namespace client_server_protocol
