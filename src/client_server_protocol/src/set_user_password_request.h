#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Changes a user's password; the current one is checked unless the requester
// is an administrator. Answered by SetUserPasswordResponse.
//
// Arguments: Int32 request id, Int64 user id, String current password, String
// new password (both plain).
class SetUserPasswordRequest : public Request
{
public:
    // The null request: user 0, empty passwords.
    SetUserPasswordRequest();
    SetUserPasswordRequest(qint32 requestId, qint64 userId, const QString &currentPassword,
                           const QString &newPassword);

    qint64 userId() const { return m_userId; }
    const QString &currentPassword() const { return m_currentPassword; }
    const QString &newPassword() const { return m_newPassword; }

    // By index; a missing or mistyped argument logs "Wrong args:" (without the
    // passwords) at critical level and gives the null request.
    static SetUserPasswordRequest fromArgs(const ArgList &args);
    // All four arguments, the passwords included.
    ArgList toArgs() const override;
    // The passwords only as their lengths.
    QString toString() const override;

private:
    qint64 m_userId;
    QString m_currentPassword;
    QString m_newPassword;
};

} // namespace client_server_protocol
