#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/ping/ping_times.h"

namespace client_server_protocol {

// The latest round trips of the sessions of the users who share a room with
// the requester: one list per session, under its user id. No ResponseError
// travels.
//
// Arguments: Int32 request id, then per entry an Int64 user id and an
// Int16List of times (1 + 2n elements for n entries), users ascending.
class PingTimesResponse : public Response
{
public:
    // The null response: no times.
    PingTimesResponse();
    PingTimesResponse(qint32 requestId, const PingTimes &pingTimes);

    const PingTimes &pingTimes() const { return m_pingTimes; }

    // Only a missing or mistyped request id fails ("Wrong args:" at critical
    // level, the null response). The pairs from index 1 are read as they come:
    // a user id that is missing or of another type reads as 0, such a list as
    // empty, so a last lone user id gets an empty list. Each pair goes in front
    // of the entries already read for its user.
    static PingTimesResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    PingTimes m_pingTimes;
};

} // namespace client_server_protocol
