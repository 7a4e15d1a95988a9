/*
 * Converts a user-creation request to and from its argument list and a debug string, keeping the
 * password out of each log line it writes. The first three arguments are required and the fourth
 * is optional, while toArgs always writes all four.
 */
#include "client_server_protocol/src/create_user_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

CreateUserRequest::CreateUserRequest()
    : Request(NetworkMessageType::CreateUserRequest)
{
}

CreateUserRequest::CreateUserRequest(qint32 requestId, const QString &userName, const QString &password,
                                     const UserProperties &userProperties)
    : Request(NetworkMessageType::CreateUserRequest, requestId)
    , m_userName(userName)
    , m_password(password)
    , m_userProperties(userProperties)
{
}

CreateUserRequest CreateUserRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QString userName;
    QString password;
    if (!args.getInt32(0, &requestId) || !args.getString(1, &userName) || !args.getString(2, &password)) {
        // Index 2 is passed as the one to hide, because that is where the password sits.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2});
        return CreateUserRequest();
    }
    QByteArray propertiesBytes;
    // This runs only after the three required arguments are read, so a list of exactly three gives
    // a valid request with the default profile.
    const UserProperties userProperties =
        args.getByteArray(3, &propertiesBytes) ? UserProperties::fromByteArray(propertiesBytes) : UserProperties();
    return CreateUserRequest(requestId, userName, password, userProperties);
}

ArgList CreateUserRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_password);
    // The profile is always appended, so a round trip through fromArgs reads it back from index 3.
    args.appendByteArray(m_userProperties.toByteArray());
    return args;
}

QString CreateUserRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userName"), m_userName);
    builder.add(QStringLiteral("m_password.length()"), QString::number(m_password.length()));
    builder.add(QStringLiteral("m_userProperties.toString()"), m_userProperties.toString());
    return builder.toString();
}

} // namespace client_server_protocol
