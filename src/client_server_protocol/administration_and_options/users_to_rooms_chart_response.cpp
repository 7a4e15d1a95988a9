/*
 * Reads, writes and prints UsersToRoomsChartResponse by hand, carrying the chart as a byte array
 * in which empty bytes mean the null chart in both directions.
 */
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_response.h"

#include "client_server_protocol/impl/network_message_util.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

UsersToRoomsChartResponse::UsersToRoomsChartResponse()
    : Response(NetworkMessageType::UsersToRoomsChartResponse)
{
}

// The error is always a default ResponseError, since no error travels on the wire.
UsersToRoomsChartResponse::UsersToRoomsChartResponse(qint32 requestId, const UsersToRoomsChart &chart)
    : Response(NetworkMessageType::UsersToRoomsChartResponse, requestId, ResponseError())
    , m_chart(chart)
{
}

UsersToRoomsChartResponse UsersToRoomsChartResponse::fromArgs(const ArgList &args)
{
    using client_server_protocol_impl::NetworkMessageUtil;
    qint32 requestId = 0;
    QByteArray chartBytes;
    // Empty bytes stand for the null chart.
    UsersToRoomsChart chart;
    // By short-circuit order, decoding is tried only for bytes that are not empty, so empty bytes
    // keep the default null chart; a decode failure gives the null response.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &chartBytes)
        || (!chartBytes.isEmpty() && !NetworkMessageUtil::fromByteArray(chartBytes, &chart))) {
        qCritical() << "Wrong args:" << args.toString();
        return UsersToRoomsChartResponse();
    }
    return UsersToRoomsChartResponse(requestId, chart);
}

ArgList UsersToRoomsChartResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The null chart is written as empty bytes rather than encoded, which matches the empty check
    // in fromArgs.
    if (m_chart.isNull())
        args.appendByteArray(QByteArray());
    else
        args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_chart));
    return args;
}

QString UsersToRoomsChartResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_chart.toString()"), m_chart.toString());
    return builder.toString();
}

} // namespace client_server_protocol
