/*
 * Returns the users found by a search. UserSerializer encodes the whole user list into one byte
 * array, so the list takes a single argument after the request id. fromArgs decodes it back with
 * the same serializer.
 */
#include "client_server_protocol/src/search_user_response.h"

#include "client_server_protocol/src/impl/user_serializer.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SearchUserResponse::SearchUserResponse()
    : Response(NetworkMessageType::SearchUserResponse)
{
}

SearchUserResponse::SearchUserResponse(qint32 requestId, const QList<User> &foundUsers)
    : Response(NetworkMessageType::SearchUserResponse, requestId, ResponseError())
    , m_foundUsers(foundUsers)
{
}

SearchUserResponse SearchUserResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray usersBytes;
    QList<User> foundUsers;
    // The decode runs only after both getters succeed. A decode failure is treated the same as a
    // bad argument.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &usersBytes)
        || !client_server_protocol_impl::UserSerializer::fromByteArray(usersBytes, &foundUsers)) {
        qCritical() << "Wrong args:" << args.toString();
        return SearchUserResponse();
    }
    return SearchUserResponse(requestId, foundUsers);
}

ArgList SearchUserResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(client_server_protocol_impl::UserSerializer::toByteArray(m_foundUsers));
    return args;
}

QString SearchUserResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // Only the count is logged; 3 users print as 3.
    builder.add(QStringLiteral("m_foundUsers.size()"), QString::number(m_foundUsers.size()));
    return builder.toString();
}

} // namespace client_server_protocol
