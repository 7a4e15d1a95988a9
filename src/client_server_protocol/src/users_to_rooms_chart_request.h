#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for the sender's users-to-rooms chart, giving the checksum of the chart
// the client holds (empty when it holds none). Answered by
// UsersToRoomsChartResponse.
//
// Arguments: Int32 request id, ByteArray checksum.
class UsersToRoomsChartRequest : public Request
{
public:
    // The null request: empty checksum.
    UsersToRoomsChartRequest();
    UsersToRoomsChartRequest(qint32 requestId, const QByteArray &slaveChartChecksum);

    const QByteArray &slaveChartChecksum() const { return m_slaveChartChecksum; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static UsersToRoomsChartRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The checksum in lowercase hexadecimal.
    QString toString() const override;

private:
    QByteArray m_slaveChartChecksum;
};

} // namespace client_server_protocol
