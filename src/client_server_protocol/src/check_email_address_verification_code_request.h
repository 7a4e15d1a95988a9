#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks, before login, whether a verification code is the one mailed for a user
// name and address. Answered by CheckEmailAddressVerificationCodeResponse.
//
// The code is a secret: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves it out.
//
// Arguments: Int32 request id, String user name, String e-mail address,
// String verification code.
class CheckEmailAddressVerificationCodeRequest : public Request
{
public:
    // The null request: empty texts.
    CheckEmailAddressVerificationCodeRequest();
    CheckEmailAddressVerificationCodeRequest(qint32 requestId, const QString &userName, const QString &emailAddress,
                                             const QString &verificationCode);

    const QString &userName() const { return m_userName; }
    const QString &emailAddress() const { return m_emailAddress; }
    const QString &verificationCode() const { return m_verificationCode; }

    // Read in sequence; a failed read logs "Wrong args:" (without the code) at
    // critical level and gives the null request.
    static CheckEmailAddressVerificationCodeRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The code in full: for tests and debugging, not for logs.
    QString toString() const override;

private:
    QString m_userName;
    QString m_emailAddress;
    QString m_verificationCode;
};

} // namespace client_server_protocol
