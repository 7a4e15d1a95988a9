/*
 * Builds, reads and writes the answer to an InitConnectionRequest: a request id followed by a
 * one-byte status. fromArgs and toArgs use the same argument order, and castToStatus checks the
 * byte that fromArgs reads. The default constructor and the error constructor both set the status
 * to UnknownError.
 */
#include "client_server_protocol/session/init_connection_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

InitConnectionResponse::InitConnectionResponse()
    : Response(NetworkMessageType::InitConnectionResponse)
    , m_status(UnknownError)
{
}

InitConnectionResponse::InitConnectionResponse(qint32 requestId, Status status)
    : Response(NetworkMessageType::InitConnectionResponse, requestId, ResponseError())
    , m_status(status)
{
}

InitConnectionResponse::InitConnectionResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::InitConnectionResponse, requestId, error)
    , m_status(UnknownError)
{
}

InitConnectionResponse::Status InitConnectionResponse::castToStatus(qint8 statusValue)
{
    // The switch lists exactly the three enumerators, so a byte of 2 reaches the log and comes
    // back as UnknownError rather than as a Status with no name.
    switch (statusValue) {
    case Success:
    case UserSessionNotFoundError:
    case UnknownError:
        return static_cast<Status>(statusValue);
    }
    qCritical() << "Unexpected statusValue:" << int(statusValue);
    return UnknownError;
}

InitConnectionResponse InitConnectionResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint8 statusValue = 0;
    // The || stops at the first failure, so a bad request id means the status is never read.
    if (!args.getInt32(0, &requestId) || !args.getInt8(1, &statusValue)) {
        qCritical() << "Wrong args:" << args.toString();
        return InitConnectionResponse();
    }
    return InitConnectionResponse(requestId, castToStatus(statusValue));
}

ArgList InitConnectionResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(m_status);
    return args;
}

QString InitConnectionResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_status"), QString::number(m_status));
    return builder.toString();
}

} // namespace client_server_protocol
