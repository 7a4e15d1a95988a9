/*
 * Carries a replacement SMTP options record as an opaque byte array after the request id. fromArgs
 * reads both through an ArgReader and checks for an error once. toArgs writes the id and then the
 * record bytes, and toString prints the id and the record's own text.
 */
#include "client_server_protocol/src/set_smtp_server_options_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetSmtpServerOptionsRequest::SetSmtpServerOptionsRequest()
    : Request(NetworkMessageType::SetSmtpServerOptionsRequest)
{
}

SetSmtpServerOptionsRequest::SetSmtpServerOptionsRequest(qint32 requestId, const SmtpServerOptions &smtpServerOptions)
    : Request(NetworkMessageType::SetSmtpServerOptionsRequest, requestId)
    , m_smtpServerOptions(smtpServerOptions)
{
}

SetSmtpServerOptionsRequest SetSmtpServerOptionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray recordBytes = reader.readByteArray();
    if (reader.hasError()) {
        // The record sits at index 1, so that entry is left out of the error line and only the
        // request id entry can appear.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {1});
        return SetSmtpServerOptionsRequest();
    }
    // The record is decoded only once both reads have succeeded.
    return SetSmtpServerOptionsRequest(requestId, SmtpServerOptions::fromByteArray(recordBytes));
}

ArgList SetSmtpServerOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_smtpServerOptions.toByteArray());
    return args;
}

QString SetSmtpServerOptionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_smtpServerOptions.toString()"), m_smtpServerOptions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
