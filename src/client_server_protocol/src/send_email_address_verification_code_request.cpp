/*
 * Carries a user name and an e-mail address for which a verification code should be mailed. toArgs
 * writes the request id and both strings in order, and fromArgs reads them back through an
 * ArgReader in the same sequence. Because both fields are strings, swapping the two appends would
 * swap name and address on the receiving side without raising any read error.
 */
#include "client_server_protocol/src/send_email_address_verification_code_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SendEmailAddressVerificationCodeRequest::SendEmailAddressVerificationCodeRequest()
    : Request(NetworkMessageType::SendEmailAddressVerificationCodeRequest)
{
}

SendEmailAddressVerificationCodeRequest::SendEmailAddressVerificationCodeRequest(qint32 requestId,
                                                                                 const QString &userName,
                                                                                 const QString &emailAddress)
    : Request(NetworkMessageType::SendEmailAddressVerificationCodeRequest, requestId)
    , m_userName(userName)
    , m_emailAddress(emailAddress)
{
}

SendEmailAddressVerificationCodeRequest SendEmailAddressVerificationCodeRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QString userName = reader.readString();
    const QString emailAddress = reader.readString();
    // Checked once, after all three reads. A failure in any of them gives the null request with
    // empty texts.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SendEmailAddressVerificationCodeRequest();
    }
    return SendEmailAddressVerificationCodeRequest(requestId, userName, emailAddress);
}

ArgList SendEmailAddressVerificationCodeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_emailAddress);
    return args;
}

QString SendEmailAddressVerificationCodeRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // Both texts, including the address, go into the log text unchanged.
    builder.add(QStringLiteral("m_userName"), m_userName);
    builder.add(QStringLiteral("m_emailAddress"), m_emailAddress);
    return builder.toString();
}

} // namespace client_server_protocol
