/*
 * Carries a password change as four positional arguments. Decoding rejects any incomplete list,
 * and logging never shows the passwords: the failure line masks elements 2 and 3, and toString
 * reports only lengths.
 */
#include "client_server_protocol/src/set_user_password_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserPasswordRequest::SetUserPasswordRequest()
    : Request(NetworkMessageType::SetUserPasswordRequest)
    , m_userId(0)
{
}

SetUserPasswordRequest::SetUserPasswordRequest(qint32 requestId, qint64 userId, const QString &currentPassword,
                                               const QString &newPassword)
    : Request(NetworkMessageType::SetUserPasswordRequest, requestId)
    , m_userId(userId)
    , m_currentPassword(currentPassword)
    , m_newPassword(newPassword)
{
}

SetUserPasswordRequest SetUserPasswordRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    QString currentPassword;
    QString newPassword;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId) || !args.getString(2, &currentPassword)
        || !args.getString(3, &newPassword)) {
        // Indices 2 and 3 are the two passwords. If the argument order changes, these indices must
        // follow it, or a password reaches the log.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2, 3});
        return SetUserPasswordRequest();
    }
    return SetUserPasswordRequest(requestId, userId, currentPassword, newPassword);
}

ArgList SetUserPasswordRequest::toArgs() const
{
    // Order must match the indices in fromArgs: request id, user id, current password, new
    // password.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendString(m_currentPassword);
    args.appendString(m_newPassword);
    return args;
}

QString SetUserPasswordRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    // Only the length is printed, so a current password of "abc" appears as 3.
    builder.add(QStringLiteral("m_currentPassword.length()"), QString::number(m_currentPassword.length()));
    builder.add(QStringLiteral("m_newPassword.length()"), QString::number(m_newPassword.length()));
    return builder.toString();
}

} // namespace client_server_protocol
