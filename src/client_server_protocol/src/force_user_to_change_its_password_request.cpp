/*
 * Converts ForceUserToChangeItsPasswordRequest to and from its argument list and builds its debug
 * text. fromArgs reads the Int32 request id at index 0 and the Int64 user id at index 1. toArgs
 * appends the same two values in that order, so its output reads back unchanged.
 */
#include "client_server_protocol/src/force_user_to_change_its_password_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ForceUserToChangeItsPasswordRequest::ForceUserToChangeItsPasswordRequest()
    : Request(NetworkMessageType::ForceUserToChangeItsPasswordRequest)
    , m_userId(0)
{
}

ForceUserToChangeItsPasswordRequest::ForceUserToChangeItsPasswordRequest(qint32 requestId, qint64 userId)
    : Request(NetworkMessageType::ForceUserToChangeItsPasswordRequest, requestId)
    , m_userId(userId)
{
}

ForceUserToChangeItsPasswordRequest ForceUserToChangeItsPasswordRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    // Either failed get returns the null request, and the user id is not read when the request id
    // fails. A partial list therefore never yields a request that pairs a real request id with a
    // default user id.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId)) {
        qCritical() << "Wrong args:" << args.toString();
        return ForceUserToChangeItsPasswordRequest();
    }
    return ForceUserToChangeItsPasswordRequest(requestId, userId);
}

ArgList ForceUserToChangeItsPasswordRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    return args;
}

QString ForceUserToChangeItsPasswordRequest::toString() const
{
    // The builder is titled with the message type's name; only the null flag and the user id are
    // added.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    return builder.toString();
}

} // namespace client_server_protocol
