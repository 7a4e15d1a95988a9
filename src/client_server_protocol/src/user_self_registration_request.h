#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// A person without an account registers one before login. Answered by
// UserSelfRegistrationResponse.
//
// Password and code are secrets: the type is marked NotForLogs, so its text
// never reaches a log (use toLogString()), and a "Wrong args:" line leaves both
// out.
//
// Arguments: Int32 request id, String user name, String password (plain),
// String e-mail address, String verification code (both used only when the
// server requires e-mail verification).
class UserSelfRegistrationRequest : public Request
{
public:
    // The null request: empty texts.
    UserSelfRegistrationRequest();
    UserSelfRegistrationRequest(qint32 requestId, const QString &userName, const QString &password,
                                const QString &emailAddress, const QString &verificationCode);

    const QString &userName() const { return m_userName; }
    const QString &password() const { return m_password; }
    const QString &emailAddress() const { return m_emailAddress; }
    const QString &verificationCode() const { return m_verificationCode; }

    // Read in sequence; a failed read logs "Wrong args:" (without password and
    // code) at critical level and gives the null request.
    static UserSelfRegistrationRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The password only as its length, the code in full: for tests and
    // debugging, not for logs.
    QString toString() const override;

private:
    QString m_userName;
    QString m_password;
    QString m_emailAddress;
    QString m_verificationCode;
};

} // namespace client_server_protocol
