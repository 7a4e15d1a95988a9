#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/session/client_type.h"

namespace client_server_protocol {

// Credentials and the client's kind and push token. Allowed before login;
// answered by LoginResponse.
//
// Arguments: Int32 request id, String user name, String password, then Int8
// client type and String device token together when the list holds at least
// five, then Bool production-certificate flag when it holds at least six.
class LoginRequest : public Request
{
public:
    // The null request: empty texts, client type Unknown, flag false.
    LoginRequest();
    LoginRequest(qint32 requestId, const QString &userName, const QString &password, ClientType clientType,
                 const QString &clientDeviceToken, bool isClientSignedByProductionCertificate);

    const QString &userName() const { return m_userName; }
    const QString &password() const { return m_password; }
    ClientType clientType() const { return m_clientType; }
    const QString &clientDeviceToken() const { return m_clientDeviceToken; }
    bool isClientSignedByProductionCertificate() const { return m_isClientSignedByProductionCertificate; }

    // By index. With four or fewer arguments the client type is Unknown and the
    // token empty (a fourth argument is ignored); with five or fewer the flag is
    // true. A missing or mistyped argument that the count calls for logs
    // "Wrong args:" (with the list's text less the password) at critical level
    // and gives the null request. An unknown
    // client type reads as Unknown with ClientType's own log.
    static LoginRequest fromArgs(const ArgList &args);
    // All six arguments, the password included.
    ArgList toArgs() const override;
    // Never the password; a device token only as its length.
    QString toString() const override;

private:
    QString m_userName;
    QString m_password;
    ClientType m_clientType;
    QString m_clientDeviceToken;
    bool m_isClientSignedByProductionCertificate;
};

} // namespace client_server_protocol
