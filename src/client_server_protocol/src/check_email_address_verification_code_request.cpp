/*
 * Carries a user name, e-mail address and verification code for checking before login. fromArgs
 * reads them in sequence after the request id, and toArgs writes the same order. The code sits at
 * index 3 in both, and the failure log relies on that position.
 */
#include "client_server_protocol/src/check_email_address_verification_code_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CheckEmailAddressVerificationCodeRequest::CheckEmailAddressVerificationCodeRequest()
    : Request(NetworkMessageType::CheckEmailAddressVerificationCodeRequest)
{
}

CheckEmailAddressVerificationCodeRequest::CheckEmailAddressVerificationCodeRequest(qint32 requestId,
                                                                                   const QString &userName,
                                                                                   const QString &emailAddress,
                                                                                   const QString &verificationCode)
    : Request(NetworkMessageType::CheckEmailAddressVerificationCodeRequest, requestId)
    , m_userName(userName)
    , m_emailAddress(emailAddress)
    , m_verificationCode(verificationCode)
{
}

CheckEmailAddressVerificationCodeRequest CheckEmailAddressVerificationCodeRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QString userName = reader.readString();
    const QString emailAddress = reader.readString();
    const QString verificationCode = reader.readString();
    // One check covers all four reads, so a missing or mistyped argument anywhere gives the null
    // request.
    if (reader.hasError()) {
        // The {3} names the code's index in the argument list. If the code moves in toArgs or
        // fromArgs, this index must move with it, or the secret is logged.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {3});
        return CheckEmailAddressVerificationCodeRequest();
    }
    return CheckEmailAddressVerificationCodeRequest(requestId, userName, emailAddress, verificationCode);
}

ArgList CheckEmailAddressVerificationCodeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_emailAddress);
    // The code is the fourth argument (index 3), as the failure log in fromArgs assumes.
    args.appendString(m_verificationCode);
    return args;
}

QString CheckEmailAddressVerificationCodeRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userName"), m_userName);
    builder.add(QStringLiteral("m_emailAddress"), m_emailAddress);
    // The code is added unmasked here, unlike in the failure log.
    builder.add(QStringLiteral("m_verificationCode"), m_verificationCode);
    return builder.toString();
}

} // namespace client_server_protocol
