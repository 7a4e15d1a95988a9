#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/summary/users_to_rooms_chart.h"

namespace client_server_protocol {

// Answers UsersToRoomsChartRequest with the sender's chart, or with the null
// chart when the client's copy is current. Carries no error on the wire: a
// response read from bytes has NoError.
//
// Arguments: Int32 request id, ByteArray chart (empty for the null chart).
class UsersToRoomsChartResponse : public Response
{
public:
    // The null response: the null chart.
    UsersToRoomsChartResponse();
    UsersToRoomsChartResponse(qint32 requestId, const UsersToRoomsChart &chart);

    const UsersToRoomsChart &chart() const { return m_chart; }

    // By index. Chart bytes that do not decode, like a missing or mistyped
    // argument, log "Wrong args:" at critical level and give the null
    // response. Further arguments are ignored.
    static UsersToRoomsChartResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    UsersToRoomsChart m_chart;
};

} // namespace client_server_protocol
