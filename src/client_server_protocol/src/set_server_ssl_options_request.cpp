/*
 * Carries a replacement TLS options record plus a flag saying whether the record's private key
 * password replaces the stored one. fromArgs reads the id, the record bytes and the flag in
 * sequence and checks the reader once. toArgs writes them in the same order, and toString prints
 * the request id, the record's own text and the flag.
 */
#include "client_server_protocol/src/set_server_ssl_options_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetServerSslOptionsRequest::SetServerSslOptionsRequest()
    : Request(NetworkMessageType::SetServerSslOptionsRequest)
    , m_changePrivateKeyPassword(false)
{
}

SetServerSslOptionsRequest::SetServerSslOptionsRequest(
    qint32 requestId, const ServerSslOptions &serverSslOptions, bool changePrivateKeyPassword)
    : Request(NetworkMessageType::SetServerSslOptionsRequest, requestId)
    , m_serverSslOptions(serverSslOptions)
    , m_changePrivateKeyPassword(changePrivateKeyPassword)
{
}

SetServerSslOptionsRequest SetServerSslOptionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray recordBytes = reader.readByteArray();
    const bool changePrivateKeyPassword = reader.readBool();
    if (reader.hasError()) {
        // {1} is the record's index, so the error line can show the id and the flag but not the
        // record bytes.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {1});
        return SetServerSslOptionsRequest();
    }
    // The flag is passed on as read, even when the record decodes to the null one.
    return SetServerSslOptionsRequest(
        requestId, ServerSslOptions::fromByteArray(recordBytes), changePrivateKeyPassword);
}

ArgList SetServerSslOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_serverSslOptions.toByteArray());
    args.appendBool(m_changePrivateKeyPassword);
    return args;
}

QString SetServerSslOptionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_serverSslOptions.toString()"), m_serverSslOptions.toString());
    builder.addBool(QStringLiteral("m_changePrivateKeyPassword"), m_changePrivateKeyPassword);
    return builder.toString();
}

} // namespace client_server_protocol
