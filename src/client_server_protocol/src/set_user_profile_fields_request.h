#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/user/user_properties.h"

namespace client_server_protocol {

// Replaces a user's profile fields with those of a whole UserProperties; the
// server keeps the stored permissions and flags.
//
// Arguments: Int32 request id, Int64 user id, ByteArray profile (UserProperties).
class SetUserProfileFieldsRequest : public Request
{
public:
    // The null request: user 0, default profile.
    SetUserProfileFieldsRequest();
    SetUserProfileFieldsRequest(qint32 requestId, qint64 userId, const UserProperties &userProfileFields);

    qint64 userId() const { return m_userId; }
    const UserProperties &userProfileFields() const { return m_userProfileFields; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Profile bytes that do not read give
    // the default profile.
    static SetUserProfileFieldsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_userId;
    UserProperties m_userProfileFields;
};

class SetUserProfileFieldsResponse
    : public FieldlessResponse<SetUserProfileFieldsResponse, NetworkMessageType::SetUserProfileFieldsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
