/*
 * Converts a chart request between an ArgList and the object: an Int32 request id at index 0 and
 * the client's chart checksum at index 1. toArgs writes exactly those two, and toString shows the
 * checksum in hexadecimal on top of debugStringBuilder().
 */
#include "client_server_protocol/src/users_to_rooms_chart_request.h"

#include "client_server_protocol/src/impl/message_field_text.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UsersToRoomsChartRequest::UsersToRoomsChartRequest()
    : Request(NetworkMessageType::UsersToRoomsChartRequest)
{
}

UsersToRoomsChartRequest::UsersToRoomsChartRequest(qint32 requestId, const QByteArray &slaveChartChecksum)
    : Request(NetworkMessageType::UsersToRoomsChartRequest, requestId)
    , m_slaveChartChecksum(slaveChartChecksum)
{
}

UsersToRoomsChartRequest UsersToRoomsChartRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray slaveChartChecksum;
    // The || stops at the first missing or mistyped element, and the local defaults are then
    // dropped, since the null request is returned instead.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &slaveChartChecksum)) {
        qCritical() << "Wrong args:" << args.toString();
        return UsersToRoomsChartRequest();
    }
    return UsersToRoomsChartRequest(requestId, slaveChartChecksum);
}

ArgList UsersToRoomsChartRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_slaveChartChecksum);
    return args;
}

QString UsersToRoomsChartRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_slaveChartChecksum"),
                client_server_protocol_impl::MessageFieldText::hex(m_slaveChartChecksum));
    return builder.toString();
}

} // namespace client_server_protocol
