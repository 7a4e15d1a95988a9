#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/user/user_properties.h"

namespace client_server_protocol {

// An administrator creates an active, non-administrator user. Answered by
// CreateUserResponse.
//
// Arguments: Int32 request id, String user name, String password (plain),
// optionally ByteArray profile (UserProperties).
class CreateUserRequest : public Request
{
public:
    // The null request: empty texts, default profile.
    CreateUserRequest();
    CreateUserRequest(qint32 requestId, const QString &userName, const QString &password,
                      const UserProperties &userProperties);

    const QString &userName() const { return m_userName; }
    const QString &password() const { return m_password; }
    const UserProperties &userProperties() const { return m_userProperties; }

    // By index. A missing fourth argument, or one that is no ByteArray, gives
    // the default profile, and so do profile bytes that do not read. A missing
    // or mistyped first three logs "Wrong args:" (without the password) at
    // critical level and gives the null request.
    static CreateUserRequest fromArgs(const ArgList &args);
    // All four arguments, the password included.
    ArgList toArgs() const override;
    // The password only as its length.
    QString toString() const override;

private:
    QString m_userName;
    QString m_password;
    UserProperties m_userProperties;
};

} // namespace client_server_protocol
