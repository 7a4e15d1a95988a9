/*
 * Converts SmtpServerOptionsResponse between its argument list and its fields. fromArgs reads the
 * request id, the error bytes and the record bytes in order and decodes the last two. toArgs
 * writes the record after the base class's request id and error arguments. toString adds the
 * record's own text to the base builder.
 */
#include "client_server_protocol/src/smtp_server_options_response.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SmtpServerOptionsResponse::SmtpServerOptionsResponse()
    : Response(NetworkMessageType::SmtpServerOptionsResponse)
{
}

SmtpServerOptionsResponse::SmtpServerOptionsResponse(
    qint32 requestId, const ResponseError &error, const SmtpServerOptions &smtpServerOptions)
    : Response(NetworkMessageType::SmtpServerOptionsResponse, requestId, error)
    , m_smtpServerOptions(smtpServerOptions)
{
}

SmtpServerOptionsResponse SmtpServerOptionsResponse::fromArgs(const ArgList &args)
{
    // ArgReader reads in order and keeps an error flag, so the three reads run without checks and
    // a single hasError test covers them all.
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const QByteArray recordBytes = reader.readByteArray();
    if (reader.hasError()) {
        // Index 2 holds the record bytes, which is the argument argsTextWithoutSecrets is told to
        // leave out.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2});
        return SmtpServerOptionsResponse();
    }
    return SmtpServerOptionsResponse(
        requestId, ResponseError::fromByteArray(errorBytes), SmtpServerOptions::fromByteArray(recordBytes));
}

ArgList SmtpServerOptionsResponse::toArgs() const
{
    // The record goes after the request id and error from requestIdAndErrorArgs, which is the
    // order fromArgs reads.
    ArgList args = requestIdAndErrorArgs();
    args.appendByteArray(m_smtpServerOptions.toByteArray());
    return args;
}

QString SmtpServerOptionsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_smtpServerOptions.toString()"), m_smtpServerOptions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
