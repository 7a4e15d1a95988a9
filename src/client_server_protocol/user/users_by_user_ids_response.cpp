/*
 * Converts UsersByUserIdsResponse to and from two arguments: the request id and one byte array
 * that holds every user, encoded and decoded by UserSerializer. Reading fills a QList of users and
 * wraps it in a UserSet, and writing takes the set's users back out. No error field travels, so
 * both constructors pass Response an empty ResponseError.
 */
#include "client_server_protocol/user/users_by_user_ids_response.h"

#include "client_server_protocol/impl/user_serializer.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QList>

namespace client_server_protocol {

UsersByUserIdsResponse::UsersByUserIdsResponse()
    : Response(NetworkMessageType::UsersByUserIdsResponse)
{
}

UsersByUserIdsResponse::UsersByUserIdsResponse(qint32 requestId, const UserSet &users)
    : Response(NetworkMessageType::UsersByUserIdsResponse, requestId, ResponseError())
    , m_users(users)
{
}

UsersByUserIdsResponse UsersByUserIdsResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray usersBytes;
    QList<User> users;
    // A failure in either read or in the decoding logs "Wrong args:" at critical level and gives
    // the default-built response.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &usersBytes)
        || !client_server_protocol_impl::UserSerializer::fromByteArray(usersBytes, &users)) {
        qCritical() << "Wrong args:" << args.toString();
        return UsersByUserIdsResponse();
    }
    return UsersByUserIdsResponse(requestId, UserSet(users));
}

ArgList UsersByUserIdsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The users are encoded with the same serializer that fromArgs decodes with, so the two sides
    // stay in step.
    args.appendByteArray(client_server_protocol_impl::UserSerializer::toByteArray(m_users.users()));
    return args;
}

QString UsersByUserIdsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_users.toString()"), m_users.toString());
    return builder.toString();
}

} // namespace client_server_protocol
