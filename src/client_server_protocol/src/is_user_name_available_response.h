#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// Whether the asked user name passes the rules and no user has it. Carries no
// error.
//
// Arguments: Int32 request id, Bool available.
class IsUserNameAvailableResponse : public Response
{
public:
    // The null response: not available.
    IsUserNameAvailableResponse();
    IsUserNameAvailableResponse(qint32 requestId, bool isUserNameAvailable);

    bool isUserNameAvailable() const { return m_isUserNameAvailable; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null response.
    static IsUserNameAvailableResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    bool m_isUserNameAvailable;
};

} // namespace client_server_protocol
