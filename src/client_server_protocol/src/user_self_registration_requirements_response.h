#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The two flags of the server's self-registration options. Carries no error.
//
// Arguments: Int32 request id, Bool self-registration open, Bool e-mail
// verification required.
class UserSelfRegistrationRequirementsResponse : public Response
{
public:
    // The null response: both flags false.
    UserSelfRegistrationRequirementsResponse();
    UserSelfRegistrationRequirementsResponse(qint32 requestId, bool isUserSelfRegistrationEnabled,
                                             bool isEmailVerificationRequired);

    bool isUserSelfRegistrationEnabled() const { return m_isUserSelfRegistrationEnabled; }
    bool isEmailVerificationRequired() const { return m_isEmailVerificationRequired; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response.
    static UserSelfRegistrationRequirementsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    bool m_isUserSelfRegistrationEnabled;
    bool m_isEmailVerificationRequired;
};

} // namespace client_server_protocol
