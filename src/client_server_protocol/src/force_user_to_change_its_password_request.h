#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// An administrator resets a user's password to a new temporary one. Answered
// by ForceUserToChangeItsPasswordResponse.
//
// Arguments: Int32 request id, Int64 user id.
class ForceUserToChangeItsPasswordRequest : public Request
{
public:
    // The null request: user 0.
    ForceUserToChangeItsPasswordRequest();
    ForceUserToChangeItsPasswordRequest(qint32 requestId, qint64 userId);

    qint64 userId() const { return m_userId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static ForceUserToChangeItsPasswordRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_userId;
};

} // namespace client_server_protocol
