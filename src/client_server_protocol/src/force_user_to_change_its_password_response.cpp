/*
 * Converts ForceUserToChangeItsPasswordResponse to and from its argument list and builds a
 * password-free debug text. fromArgs reads, in order, the request id, the raw error bytes, the
 * user id and the password. toArgs writes the same sequence, starting with the request id and
 * error from requestIdAndErrorArgs().
 */
#include "client_server_protocol/src/force_user_to_change_its_password_response.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

ForceUserToChangeItsPasswordResponse::ForceUserToChangeItsPasswordResponse()
    : Response(NetworkMessageType::ForceUserToChangeItsPasswordResponse)
    , m_userId(0)
{
}

ForceUserToChangeItsPasswordResponse::ForceUserToChangeItsPasswordResponse(qint32 requestId,
                                                                           const ResponseError &error, qint64 userId,
                                                                           const QString &newTemporaryPassword)
    : Response(NetworkMessageType::ForceUserToChangeItsPasswordResponse, requestId, error)
    , m_userId(userId)
    , m_newTemporaryPassword(newTemporaryPassword)
{
}

ForceUserToChangeItsPasswordResponse ForceUserToChangeItsPasswordResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The error stays as raw bytes here and is turned into a ResponseError only after every read
    // has succeeded.
    const QByteArray errorBytes = reader.readByteArray();
    const qint64 userId = reader.readInt64();
    const QString newTemporaryPassword = reader.readString();
    // A single check after all four reads covers a failure at any one of them, including a list
    // with too few elements.
    if (reader.hasError()) {
        // Element 3 is the new temporary password, so it is passed as the index to leave out of
        // the logged text.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {3});
        return ForceUserToChangeItsPasswordResponse();
    }
    return ForceUserToChangeItsPasswordResponse(requestId, ResponseError::fromByteArray(errorBytes), userId,
                                                newTemporaryPassword);
}

ArgList ForceUserToChangeItsPasswordResponse::toArgs() const
{
    // The base supplies elements 0 and 1, the request id and the error. The user id and password
    // then land at indexes 2 and 3, where fromArgs expects them.
    ArgList args = requestIdAndErrorArgs();
    args.appendInt64(m_userId);
    args.appendString(m_newTemporaryPassword);
    return args;
}

QString ForceUserToChangeItsPasswordResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    // Only the password's length goes into the text. For example, an eight-character password
    // shows as 8.
    builder.add(QStringLiteral("m_newTemporaryPassword.length()"), QString::number(m_newTemporaryPassword.length()));
    return builder.toString();
}

} // namespace client_server_protocol
