#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Gives a user the administrator role or takes it away.
//
// Arguments: Int32 request id, Int64 user id, Bool administrator.
class SetUserAdminRoleRequest : public Request
{
public:
    // The null request: user 0, not an administrator.
    SetUserAdminRoleRequest();
    SetUserAdminRoleRequest(qint32 requestId, qint64 userId, bool isAdmin);

    qint64 userId() const { return m_userId; }
    bool isAdmin() const { return m_isAdmin; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static SetUserAdminRoleRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_userId;
    bool m_isAdmin;
};

class SetUserAdminRoleResponse
    : public FieldlessResponse<SetUserAdminRoleResponse, NetworkMessageType::SetUserAdminRoleResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
