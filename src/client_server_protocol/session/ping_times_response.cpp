/*
 * Carries a PingTimes value as a flat run of argument pairs, a user id then a time list, after the
 * request id. toArgs walks the multimap of users to times in order. fromArgs rebuilds it pair by
 * pair and fails only when the request id does not read.
 */
#include "client_server_protocol/session/ping_times_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

PingTimesResponse::PingTimesResponse()
    : Response(NetworkMessageType::PingTimesResponse)
{
}

PingTimesResponse::PingTimesResponse(qint32 requestId, const PingTimes &pingTimes)
    : Response(NetworkMessageType::PingTimesResponse, requestId, ResponseError())
    , m_pingTimes(pingTimes)
{
}

PingTimesResponse PingTimesResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toString();
        return PingTimesResponse();
    }
    // Pair by pair over the elements that arrived; nothing is sized ahead.
    PingTimes pingTimes;
    // With four arguments, i takes the values 1 and 3. The second pass reads a user id at index 3
    // and finds no list at index 4, so that user gets an empty list.
    for (qsizetype i = 1; i < args.count(); i += 2) {
        qint64 userId = 0;
        QList<qint16> times;
        // Lenient as ever: an element that does not read leaves 0 or no times.
        (void)args.getInt64(i, &userId);
        (void)args.getInt16List(i + 1, &times);
        pingTimes.insert(userId, times);
    }
    return PingTimesResponse(requestId, pingTimes);
}

ArgList PingTimesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    const QMultiMap<qint64, QList<qint16>> &entries = m_pingTimes.userIdToPingTimes();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        // The key is written before its list, which matches the order fromArgs reads at i and i +
        // 1.
        args.appendInt64(it.key());
        args.appendInt16List(it.value());
    }
    return args;
}

QString PingTimesResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_pingTimes.toString()"), m_pingTimes.toString());
    return builder.toString();
}

} // namespace client_server_protocol
