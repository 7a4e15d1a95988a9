#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/user/user_status.h"

namespace client_server_protocol {

// Changes a user's status (active, suspended, deletion in progress).
//
// Arguments: Int32 request id, Int64 user id, Int8 status.
class SetUserStatusRequest : public Request
{
public:
    // The null request: user 0, Active.
    SetUserStatusRequest();
    SetUserStatusRequest(qint32 requestId, qint64 userId, UserStatus userStatus);

    qint64 userId() const { return m_userId; }
    UserStatus userStatus() const { return m_userStatus; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. A byte that is no status reads as
    // Suspended (with the enumeration's own log) and the request is accepted.
    static SetUserStatusRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_userId;
    UserStatus m_userStatus;
};

class SetUserStatusResponse
    : public FieldlessResponse<SetUserStatusResponse, NetworkMessageType::SetUserStatusResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
