/*
 * Converts the answer to a user creation to and from its argument list, encoding the user through
 * UserSerializer and the error through ResponseError. toArgs appends the user after the base
 * class's request id and error, and fromArgs reads the three in that order before decoding.
 */
#include "client_server_protocol/src/create_user_response.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "client_server_protocol/src/impl/user_serializer.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

CreateUserResponse::CreateUserResponse()
    : Response(NetworkMessageType::CreateUserResponse)
{
}

CreateUserResponse::CreateUserResponse(qint32 requestId, const ResponseError &error, const User &createdUser)
    : Response(NetworkMessageType::CreateUserResponse, requestId, error)
    , m_createdUser(createdUser)
{
}

CreateUserResponse CreateUserResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The error stays as raw bytes until every read and the user decoding have succeeded.
    const QByteArray errorBytes = reader.readByteArray();
    const QByteArray userBytes = reader.readByteArray();
    User createdUser;
    if (reader.hasError() || !client_server_protocol_impl::UserSerializer::fromByteArray(userBytes, &createdUser)) {
        // The error bytes are decoded only after this check passes, so a list that fails here
        // never has its error looked at.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2});
        return CreateUserResponse();
    }
    return CreateUserResponse(requestId, ResponseError::fromByteArray(errorBytes), createdUser);
}

ArgList CreateUserResponse::toArgs() const
{
    ArgList args = requestIdAndErrorArgs();
    args.appendByteArray(client_server_protocol_impl::UserSerializer::toByteArray(m_createdUser));
    return args;
}

QString CreateUserResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_createdUser.toString()"), m_createdUser.toString());
    return builder.toString();
}

} // namespace client_server_protocol
