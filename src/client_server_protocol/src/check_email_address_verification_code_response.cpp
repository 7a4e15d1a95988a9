/*
 * Answers the code check with the request id and one flag. fromArgs reads them in sequence and
 * toArgs writes the same order. Like the other no-error responses, the full constructor always
 * builds ResponseError(), so the only outcome is the flag.
 */
#include "client_server_protocol/src/check_email_address_verification_code_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// The null response reports the code as not valid.
CheckEmailAddressVerificationCodeResponse::CheckEmailAddressVerificationCodeResponse()
    : Response(NetworkMessageType::CheckEmailAddressVerificationCodeResponse)
    , m_isVerificationCodeValid(false)
{
}

CheckEmailAddressVerificationCodeResponse::CheckEmailAddressVerificationCodeResponse(qint32 requestId,
                                                                                     bool isVerificationCodeValid)
    : Response(NetworkMessageType::CheckEmailAddressVerificationCodeResponse, requestId, ResponseError())
    , m_isVerificationCodeValid(isVerificationCodeValid)
{
}

CheckEmailAddressVerificationCodeResponse CheckEmailAddressVerificationCodeResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const bool isVerificationCodeValid = reader.readBool();
    // A missing flag gives the null response, so a broken answer reads as false and not as an
    // accepted code.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return CheckEmailAddressVerificationCodeResponse();
    }
    return CheckEmailAddressVerificationCodeResponse(requestId, isVerificationCodeValid);
}

ArgList CheckEmailAddressVerificationCodeResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The flag goes as a Bool right after the Int32 request id, matching the readBool that follows
    // readInt32 in fromArgs.
    args.appendBool(m_isVerificationCodeValid);
    return args;
}

QString CheckEmailAddressVerificationCodeResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // Only the flag is added; the request id comes from debugStringBuilder().
    builder.addBool(QStringLiteral("m_isVerificationCodeValid"), m_isVerificationCodeValid);
    return builder.toString();
}

} // namespace client_server_protocol
