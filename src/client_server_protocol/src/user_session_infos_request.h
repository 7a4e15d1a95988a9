#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for the sessions of a user. Answered by UserSessionInfosResponse.
//
// Arguments: Int32 request id, Int64 user id.
class UserSessionInfosRequest : public Request
{
public:
    // The null request: id 0, user 0.
    UserSessionInfosRequest();
    UserSessionInfosRequest(qint32 requestId, qint64 userId);

    qint64 userId() const { return m_userId; }

    // In sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request.
    static UserSessionInfosRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Always all three pairs, "isNull()" first, also for the null request.
    QString toString() const override;

private:
    qint64 m_userId;
};

} // namespace client_server_protocol
