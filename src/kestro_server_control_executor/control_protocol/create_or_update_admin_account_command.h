#pragma once

#include "kestro_server_control_executor/control_protocol/network_message.h"

namespace kestro_server_control_protocol {

// The control server's order to create the administrator account or to set
// its password. Arguments: user name (String), password hash as the user
// table stores it (String), the control server's modification time of the
// account in UTC milliseconds (Int64). No response is sent.
//
// Its toString() shows the password hash: for tests and debuggers, never for
// a log line. A list that does not fit is logged without the hash.
class CreateOrUpdateAdminAccountCommand : public NetworkMessage
{
public:
    // The null command.
    CreateOrUpdateAdminAccountCommand();
    CreateOrUpdateAdminAccountCommand(const QString &userName, const QString &passwordHash,
                                      qint64 lastModifiedUtcMillis);

    // The null command after a "Wrong args:" critical line (the hash left
    // out) when the list does not fit.
    static CreateOrUpdateAdminAccountCommand fromArgs(const ArgList &args);

    const QString &userName() const { return m_userName; }
    const QString &passwordHash() const { return m_passwordHash; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    ArgList toArgs() const override;
    // "CreateOrUpdateAdminAccountCommand[isNull()=false, m_userName=...,
    // m_passwordHash=..., m_lastModifiedUtcMillis=...]".
    QString toString() const override;

private:
    QString m_userName;
    QString m_passwordHash;
    qint64 m_lastModifiedUtcMillis = 0;
};

} // namespace kestro_server_control_protocol
