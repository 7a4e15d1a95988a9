#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// Whether the checked verification code matches a remembered one. Carries no
// error.
//
// Arguments: Int32 request id, Bool valid.
class CheckEmailAddressVerificationCodeResponse : public Response
{
public:
    // The null response: not valid.
    CheckEmailAddressVerificationCodeResponse();
    CheckEmailAddressVerificationCodeResponse(qint32 requestId, bool isVerificationCodeValid);

    bool isVerificationCodeValid() const { return m_isVerificationCodeValid; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response.
    static CheckEmailAddressVerificationCodeResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    bool m_isVerificationCodeValid;
};

} // namespace client_server_protocol
