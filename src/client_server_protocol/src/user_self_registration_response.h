#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "client_server_protocol/src/user_self_registration_error.h"

namespace client_server_protocol {

// The outcome of a self-registration. Carries no ResponseError: a refusal is a
// result other than NoError.
//
// Arguments: Int32 request id, Int8 result.
class UserSelfRegistrationResponse : public Response
{
public:
    // The null response: NoError.
    UserSelfRegistrationResponse();
    UserSelfRegistrationResponse(qint32 requestId, UserSelfRegistrationError userSelfRegistrationError);

    UserSelfRegistrationError userSelfRegistrationError() const { return m_userSelfRegistrationError; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. An unknown result number reads as
    // UnspecifiedError (with the enumeration's own log) and is accepted.
    static UserSelfRegistrationResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    UserSelfRegistrationError m_userSelfRegistrationError;
};

} // namespace client_server_protocol
