/*
 * Converts the request that replaces the directory-server options, together with the
 * admin-password flag, to and from an argument list. fromArgs reads the three arguments in
 * sequence through ArgReader and checks for an error once, after all the reads. The record bytes
 * are decoded only after that check, so an unreadable record never makes the request null. toArgs
 * writes the same three arguments in the same order.
 */
#include "client_server_protocol/src/set_directory_server_options_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetDirectoryServerOptionsRequest::SetDirectoryServerOptionsRequest()
    : Request(NetworkMessageType::SetDirectoryServerOptionsRequest)
    , m_changeAdminPassword(false)
{
}

SetDirectoryServerOptionsRequest::SetDirectoryServerOptionsRequest(
    qint32 requestId, const DirectoryServerOptions &directoryServerOptions, bool changeAdminPassword)
    : Request(NetworkMessageType::SetDirectoryServerOptionsRequest, requestId)
    , m_directoryServerOptions(directoryServerOptions)
    , m_changeAdminPassword(changeAdminPassword)
{
}

SetDirectoryServerOptionsRequest SetDirectoryServerOptionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray recordBytes = reader.readByteArray();
    // A single hasError check after the last read stands for all three reads.
    const bool changeAdminPassword = reader.readBool();
    if (reader.hasError()) {
        // The 1 is the record's position in the argument list, matching the order in toArgs;
        // reordering the arguments means changing this index too.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {1});
        return SetDirectoryServerOptionsRequest();
    }
    // The record is decoded only here, so a decoding problem cannot turn the request null.
    return SetDirectoryServerOptionsRequest(requestId, DirectoryServerOptions::fromByteArray(recordBytes),
                                            changeAdminPassword);
}

ArgList SetDirectoryServerOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_directoryServerOptions.toByteArray());
    args.appendBool(m_changeAdminPassword);
    return args;
}

QString SetDirectoryServerOptionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    // Unlike the permission requests, this prints the request id and not the null state.
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_directoryServerOptions.toString()"), m_directoryServerOptions.toString());
    builder.addBool(QStringLiteral("m_changeAdminPassword"), m_changeAdminPassword);
    return builder.toString();
}

} // namespace client_server_protocol
