/*
 * Carries a user id and whether that user should hold the administrator role. fromArgs reads the
 * id, the user and the flag by fixed index, and toArgs appends them in that order. toString shows
 * the null flag, the user and the role, but leaves the request id out.
 */
#include "client_server_protocol/src/set_user_admin_role_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserAdminRoleRequest::SetUserAdminRoleRequest()
    : Request(NetworkMessageType::SetUserAdminRoleRequest)
    , m_userId(0)
    , m_isAdmin(false)
{
}

SetUserAdminRoleRequest::SetUserAdminRoleRequest(qint32 requestId, qint64 userId, bool isAdmin)
    : Request(NetworkMessageType::SetUserAdminRoleRequest, requestId)
    , m_userId(userId)
    , m_isAdmin(isAdmin)
{
}

SetUserAdminRoleRequest SetUserAdminRoleRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    bool isAdmin = false;
    // The chain stops at the first getter that fails, so a list with fewer than three entries, or
    // a wrong type at any index, rejects the whole request.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId) || !args.getBool(2, &isAdmin)) {
        qCritical() << "Wrong args:" << args.toString();
        return SetUserAdminRoleRequest();
    }
    return SetUserAdminRoleRequest(requestId, userId, isAdmin);
}

ArgList SetUserAdminRoleRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendBool(m_isAdmin);
    return args;
}

QString SetUserAdminRoleRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.addBool(QStringLiteral("m_isAdmin"), m_isAdmin);
    return builder.toString();
}

} // namespace client_server_protocol
