/*
 * Converts the self-registration request to five arguments and back: the request id, user name,
 * password, e-mail address and verification code, all but the id as strings. fromArgs reads them
 * in sequence and checks once for a read error. toArgs appends them in the same order, and the
 * secret positions used in the log line depend on that order.
 */
#include "client_server_protocol/src/user_self_registration_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserSelfRegistrationRequest::UserSelfRegistrationRequest()
    : Request(NetworkMessageType::UserSelfRegistrationRequest)
{
}

UserSelfRegistrationRequest::UserSelfRegistrationRequest(qint32 requestId, const QString &userName,
                                                         const QString &password, const QString &emailAddress,
                                                         const QString &verificationCode)
    : Request(NetworkMessageType::UserSelfRegistrationRequest, requestId)
    , m_userName(userName)
    , m_password(password)
    , m_emailAddress(emailAddress)
    , m_verificationCode(verificationCode)
{
}

UserSelfRegistrationRequest UserSelfRegistrationRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QString userName = reader.readString();
    const QString password = reader.readString();
    const QString emailAddress = reader.readString();
    const QString verificationCode = reader.readString();
    if (reader.hasError()) {
        // Indices 2 and 4 are the password and the verification code. If the argument order
        // changes, these numbers must change with it, or a secret reaches the log.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2, 4});
        return UserSelfRegistrationRequest();
    }
    return UserSelfRegistrationRequest(requestId, userName, password, emailAddress, verificationCode);
}

ArgList UserSelfRegistrationRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_password);
    args.appendString(m_emailAddress);
    args.appendString(m_verificationCode);
    return args;
}

QString UserSelfRegistrationRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userName"), m_userName);
    // The password is shown only by its length, for example 8 for an eight-character password.
    builder.add(QStringLiteral("m_password.size()"), QString::number(m_password.size()));
    builder.add(QStringLiteral("m_emailAddress"), m_emailAddress);
    // The code is shown in full, so this text must not go to logs. Logs use toLogString() instead.
    builder.add(QStringLiteral("m_verificationCode"), m_verificationCode);
    return builder.toString();
}

} // namespace client_server_protocol
