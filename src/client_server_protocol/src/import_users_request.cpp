/*
 * Converts an ImportUsersRequest between its object form and the argument list sent on the wire,
 * and renders it as debug text. toArgs writes the request id, then the whole user list serialized
 * by UserToImportSerializer as one byte array. fromArgs reads the same two fields back in that
 * order through an ArgReader and deserializes the bytes. A failed read or a failed deserialization
 * falls back to the null request.
 */
#include "client_server_protocol/src/import_users_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "client_server_protocol/src/impl/user_to_import_serializer.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

ImportUsersRequest::ImportUsersRequest()
    : Request(NetworkMessageType::ImportUsersRequest)
{
}

ImportUsersRequest::ImportUsersRequest(qint32 requestId, const QList<UserToImport> &usersToImport)
    : Request(NetworkMessageType::ImportUsersRequest, requestId)
    , m_usersToImport(usersToImport)
{
}

ImportUsersRequest ImportUsersRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray usersBytes = reader.readByteArray();
    QList<UserToImport> usersToImport;
    // hasError is checked once, after both reads, so a short or mistyped list fails here. Because
    // || short-circuits, the serializer runs only when both reads succeeded.
    if (reader.hasError()
        || !client_server_protocol_impl::UserToImportSerializer::fromByteArray(usersBytes, &usersToImport)) {
        // Argument 1, the user list bytes that hold plain passwords, is the index passed to keep
        // out of the logged text.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {1});
        return ImportUsersRequest();
    }
    return ImportUsersRequest(requestId, usersToImport);
}

ArgList ImportUsersRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(client_server_protocol_impl::UserToImportSerializer::toByteArray(m_usersToImport));
    return args;
}

QString ImportUsersRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    // Only the count is printed, so no user record or password reaches the debug text.
    builder.add(QStringLiteral("m_usersToImport.size()"), QString::number(m_usersToImport.size()));
    return builder.toString();
}

} // namespace client_server_protocol
