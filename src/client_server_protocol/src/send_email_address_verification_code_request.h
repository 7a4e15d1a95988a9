#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks, before login, to mail a verification code for a wanted user name to an
// address. Answered by SendEmailAddressVerificationCodeResponse.
//
// Arguments: Int32 request id, String user name, String e-mail address.
class SendEmailAddressVerificationCodeRequest : public Request
{
public:
    // The null request: empty texts.
    SendEmailAddressVerificationCodeRequest();
    SendEmailAddressVerificationCodeRequest(qint32 requestId, const QString &userName, const QString &emailAddress);

    const QString &userName() const { return m_userName; }
    const QString &emailAddress() const { return m_emailAddress; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request.
    static SendEmailAddressVerificationCodeRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QString m_userName;
    QString m_emailAddress;
};

} // namespace client_server_protocol
