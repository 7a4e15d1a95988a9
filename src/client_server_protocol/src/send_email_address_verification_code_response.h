#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "client_server_protocol/src/send_email_address_verification_code_error.h"

namespace client_server_protocol {

// The outcome of mailing a verification code. Carries no ResponseError: a
// refusal is a result other than NoError.
//
// Arguments: Int32 request id, Int8 result, String detail (empty except for
// EmailSendingError).
class SendEmailAddressVerificationCodeResponse : public Response
{
public:
    // The null response: NoError, empty detail.
    SendEmailAddressVerificationCodeResponse();
    SendEmailAddressVerificationCodeResponse(qint32 requestId,
                                             SendEmailAddressVerificationCodeError sendEmailAddressVerificationCodeError,
                                             const QString &errorString);

    SendEmailAddressVerificationCodeError sendEmailAddressVerificationCodeError() const
    {
        return m_sendEmailAddressVerificationCodeError;
    }
    const QString &errorString() const { return m_errorString; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. An unknown result number reads as
    // UnspecifiedError (with the enumeration's own log) and is accepted.
    static SendEmailAddressVerificationCodeResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    SendEmailAddressVerificationCodeError m_sendEmailAddressVerificationCodeError;
    QString m_errorString;
};

} // namespace client_server_protocol
