#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// The client's clock, echoed back so that it can measure the round trip, and
// the round trip it measured for its previous ping. Allowed before login.
//
// Arguments: Int32 request id, Int64 client timestamp, then optionally Int16
// previous round trip.
class PingRequest : public Request
{
public:
    // The null request: both values 0.
    PingRequest();
    PingRequest(qint32 requestId, qint64 clientTimestampUtcInMillis, qint16 previousRoundTripTimeInMillis);

    qint64 clientTimestampUtcInMillis() const { return m_clientTimestampUtcInMillis; }
    qint16 previousRoundTripTimeInMillis() const { return m_previousRoundTripTimeInMillis; }

    // By index; the round trip is 0 without a third argument. Otherwise
    // "Wrong args:" at critical level and the null request.
    static PingRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_clientTimestampUtcInMillis;
    qint16 m_previousRoundTripTimeInMillis;
};

} // namespace client_server_protocol
