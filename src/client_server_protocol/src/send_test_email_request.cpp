/*
 * Converts the test-mail request between an argument list and an object. fromArgs reads the
 * request id and then the recipient address in sequence with an ArgReader. toArgs appends them in
 * that same order after requestIdArgs().
 */
#include "client_server_protocol/src/send_test_email_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SendTestEmailRequest::SendTestEmailRequest()
    : Request(NetworkMessageType::SendTestEmailRequest)
{
}

SendTestEmailRequest::SendTestEmailRequest(qint32 requestId, const QString &recipientEmailAddress)
    : Request(NetworkMessageType::SendTestEmailRequest, requestId)
    , m_recipientEmailAddress(recipientEmailAddress)
{
}

SendTestEmailRequest SendTestEmailRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QString recipientEmailAddress = reader.readString();
    // The reader's error is checked once, after both reads, so a failure at either read gives the
    // null request. The address itself is not checked for form.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SendTestEmailRequest();
    }
    return SendTestEmailRequest(requestId, recipientEmailAddress);
}

ArgList SendTestEmailRequest::toArgs() const
{
    ArgList args = requestIdArgs();
    args.appendString(m_recipientEmailAddress);
    return args;
}

QString SendTestEmailRequest::toString() const
{
    // The text is built from the type name instead of debugStringBuilder(), so the request id is
    // added here by hand.
    DebugStringBuilder builder(type().name());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_recipientEmailAddress"), m_recipientEmailAddress);
    return builder.toString();
}

} // namespace client_server_protocol
