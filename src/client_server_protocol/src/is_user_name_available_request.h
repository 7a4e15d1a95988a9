#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks, before login, whether a user name passes the rules and is free.
// Answered by IsUserNameAvailableResponse.
//
// Arguments: Int32 request id, String user name.
class IsUserNameAvailableRequest : public Request
{
public:
    // The null request: empty name.
    IsUserNameAvailableRequest();
    IsUserNameAvailableRequest(qint32 requestId, const QString &userName);

    const QString &userName() const { return m_userName; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static IsUserNameAvailableRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QString m_userName;
};

} // namespace client_server_protocol
