/*
 * Converts the test-mail answer between an argument list and an object. Only a request id and an
 * error text travel, and the text alone says whether the mail went out. fromArgs reads the two in
 * sequence and toArgs writes them in the same order.
 */
#include "client_server_protocol/src/send_test_email_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SendTestEmailResponse::SendTestEmailResponse()
    : Response(NetworkMessageType::SendTestEmailResponse)
{
}

SendTestEmailResponse::SendTestEmailResponse(qint32 requestId, const QString &errorText)
    : Response(NetworkMessageType::SendTestEmailResponse, requestId, ResponseError())
    , m_errorText(errorText)
{
}

SendTestEmailResponse SendTestEmailResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QString errorText = reader.readString();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SendTestEmailResponse();
    }
    return SendTestEmailResponse(requestId, errorText);
}

ArgList SendTestEmailResponse::toArgs() const
{
    // The list is started by hand with only the id, and no error bytes are written. This matches
    // the two reads in fromArgs.
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_errorText);
    return args;
}

QString SendTestEmailResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_errorText"), m_errorText);
    return builder.toString();
}

} // namespace client_server_protocol
