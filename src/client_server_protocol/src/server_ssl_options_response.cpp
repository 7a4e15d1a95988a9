/*
 * Converts the answer that carries the server's SSL options between an argument list and an
 * object. The arguments are the request id, the error bytes and the record bytes, in that order.
 * fromArgs reads them in sequence and decodes the two byte arrays separately. Because the record
 * holds secrets, a failed read logs the arguments with index 2 hidden.
 */
#include "client_server_protocol/src/server_ssl_options_response.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

ServerSslOptionsResponse::ServerSslOptionsResponse()
    : Response(NetworkMessageType::ServerSslOptionsResponse)
{
}

// Unlike the fieldless answers, this one carries a real error next to the record.
ServerSslOptionsResponse::ServerSslOptionsResponse(
    qint32 requestId, const ResponseError &error, const ServerSslOptions &serverSslOptions)
    : Response(NetworkMessageType::ServerSslOptionsResponse, requestId, error)
    , m_serverSslOptions(serverSslOptions)
{
}

ServerSslOptionsResponse ServerSslOptionsResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const QByteArray recordBytes = reader.readByteArray();
    if (reader.hasError()) {
        // argsTextWithoutSecrets with {2} leaves index 2, the record bytes, out of the log line,
        // while the id and error stay visible.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2});
        return ServerSslOptionsResponse();
    }
    // Decoding happens only after all three reads succeed. Undecodable error bytes become NoError
    // and an undecodable record becomes the null record, so only a failed read gives the null
    // response.
    return ServerSslOptionsResponse(
        requestId, ResponseError::fromByteArray(errorBytes), ServerSslOptions::fromByteArray(recordBytes));
}

ArgList ServerSslOptionsResponse::toArgs() const
{
    // requestIdAndErrorArgs() supplies the id and the error bytes at indexes 0 and 1, which leaves
    // the record at index 2, as fromArgs and the secret mask expect.
    ArgList args = requestIdAndErrorArgs();
    args.appendByteArray(m_serverSslOptions.toByteArray());
    return args;
}

QString ServerSslOptionsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The record's text is included here; per the header, the type keeps this text out of logs.
    builder.add(QStringLiteral("m_serverSslOptions.toString()"), m_serverSslOptions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
