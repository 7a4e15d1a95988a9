/*
 * Converts a request for one user's sessions between an ArgList and the object. fromArgs reads an
 * Int32 request id and then an Int64 user id through one reader, toArgs writes them in that order,
 * and toString shows the null flag, the request id and the user id.
 */
#include "client_server_protocol/src/user_session_infos_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserSessionInfosRequest::UserSessionInfosRequest()
    : Request(NetworkMessageType::UserSessionInfosRequest)
    , m_userId(0)
{
}

UserSessionInfosRequest::UserSessionInfosRequest(qint32 requestId, qint64 userId)
    : Request(NetworkMessageType::UserSessionInfosRequest, requestId)
    , m_userId(userId)
{
}

UserSessionInfosRequest UserSessionInfosRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 userId = reader.readInt64();
    // One check after both reads covers both of them; a list holding only the request id gives the
    // null request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserSessionInfosRequest();
    }
    return UserSessionInfosRequest(requestId, userId);
}

ArgList UserSessionInfosRequest::toArgs() const
{
    ArgList args = requestIdArgs();
    args.appendInt64(m_userId);
    return args;
}

QString UserSessionInfosRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    return builder.toString();
}

} // namespace client_server_protocol
