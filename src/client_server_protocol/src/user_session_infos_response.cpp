/*
 * Carries one user's session list between an ArgList and the response object. fromArgs reads four
 * elements in order with one reader, then hands the last ByteArray to UserSessionInfoSerializer.
 * toArgs writes the same four, serialising the list with that serializer and the error with
 * ResponseError::toByteArray. toString adds only the user id and the session count to
 * debugStringBuilder().
 */
#include "client_server_protocol/src/user_session_infos_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserSessionInfosResponse::UserSessionInfosResponse()
    : Response(NetworkMessageType::UserSessionInfosResponse)
    , m_userId(0)
{
}

UserSessionInfosResponse::UserSessionInfosResponse(qint32 requestId, const ResponseError &error, qint64 userId,
                                                   const UserSessionInfoList &userSessionInfos)
    : Response(NetworkMessageType::UserSessionInfosResponse, requestId, error)
    , m_userId(userId)
    , m_userSessionInfos(userSessionInfos)
{
}

UserSessionInfosResponse UserSessionInfosResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const qint64 userId = reader.readInt64();
    const QByteArray userSessionInfosBytes = reader.readByteArray();
    UserSessionInfoList userSessionInfos;
    // Because of the short-circuit, the decoder runs only when every read succeeded; a decode
    // failure alone also gives the null response and drops the error and user id already read.
    if (reader.hasError()
        || !client_server_protocol_impl::UserSessionInfoSerializer::fromByteArray(userSessionInfosBytes,
                                                                                  &userSessionInfos)) {
        qCritical() << "Wrong args:" << args.toString();
        return UserSessionInfosResponse();
    }
    // The error bytes are decoded here with no failure check, unlike the session list.
    return UserSessionInfosResponse(requestId, ResponseError::fromByteArray(errorBytes), userId, userSessionInfos);
}

ArgList UserSessionInfosResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_userId);
    args.appendByteArray(client_server_protocol_impl::UserSessionInfoSerializer::toByteArray(m_userSessionInfos));
    return args;
}

QString UserSessionInfosResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_userSessionInfos.size()"), QString::number(m_userSessionInfos.size()));
    return builder.toString();
}

} // namespace client_server_protocol
