#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// An administrator renames a user. Answered by SetUserNameResponse.
//
// Arguments: Int32 request id, Int64 user id, String new user name.
class SetUserNameRequest : public Request
{
public:
    // The null request: user 0, empty name.
    SetUserNameRequest();
    SetUserNameRequest(qint32 requestId, qint64 userId, const QString &userName);

    qint64 userId() const { return m_userId; }
    const QString &userName() const { return m_userName; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static SetUserNameRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_userId;
    QString m_userName;
};

} // namespace client_server_protocol
