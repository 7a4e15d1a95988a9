/*
 * Carries the result of mailing a verification code as a request id, a result value and a detail
 * string. The result is a SendEmailAddressVerificationCodeError, while the base ResponseError is
 * left default in both constructors. toArgs narrows the result to Int8 and fromArgs widens it back
 * with fromInt, so a value must fit in a signed byte to survive the round trip.
 */
#include "client_server_protocol/src/send_email_address_verification_code_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SendEmailAddressVerificationCodeResponse::SendEmailAddressVerificationCodeResponse()
    : Response(NetworkMessageType::SendEmailAddressVerificationCodeResponse)
    , m_sendEmailAddressVerificationCodeError(SendEmailAddressVerificationCodeError::NoError)
{
}

SendEmailAddressVerificationCodeResponse::SendEmailAddressVerificationCodeResponse(
    qint32 requestId, SendEmailAddressVerificationCodeError sendEmailAddressVerificationCodeError,
    const QString &errorString)
    : Response(NetworkMessageType::SendEmailAddressVerificationCodeResponse, requestId, ResponseError())
    , m_sendEmailAddressVerificationCodeError(sendEmailAddressVerificationCodeError)
    , m_errorString(errorString)
{
}

SendEmailAddressVerificationCodeResponse SendEmailAddressVerificationCodeResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // Read as Int8 to match toArgs. The conversion to the enumeration happens only after the error
    // check.
    const qint8 errorValue = reader.readInt8();
    const QString errorString = reader.readString();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SendEmailAddressVerificationCodeResponse();
    }
    return SendEmailAddressVerificationCodeResponse(
        requestId, SendEmailAddressVerificationCodeError::fromInt(errorValue), errorString);
}

ArgList SendEmailAddressVerificationCodeResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The qint8 cast keeps only the low byte, so values outside -128..127 do not come back as
    // sent.
    args.appendInt8(qint8(m_sendEmailAddressVerificationCodeError.toInt()));
    args.appendString(m_errorString);
    return args;
}

QString SendEmailAddressVerificationCodeResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_sendEmailAddressVerificationCodeError.name()"),
                m_sendEmailAddressVerificationCodeError.name());
    builder.add(QStringLiteral("m_errorString"), m_errorString);
    return builder.toString();
}

} // namespace client_server_protocol
