/*
 * Reads and writes a UserSessionInfo and a UserSessionInfoList through the UserSessionInfoFields
 * table, whose Field order is the wire order for both directions; read failures are logged. Each
 * method only forwards to the table, so single records and lists share one format per record.
 */
#include "client_server_protocol/impl/user_session_info_serializer.h"

#include "client_server_protocol/impl/record_fields.h"

namespace client_server_protocol_impl {

namespace record_fields {

using UserSessionInfoFields = RecordFields<UserSessionInfo, ReadErrors::Logged,
                                           Field<&UserSessionInfo::userSessionIdHash, Bytes>,
                                           Field<&UserSessionInfo::userSessionCreatedUtcInMillis, Int64>,
                                           Field<&UserSessionInfo::clientIpV4Address, UInt32>,
                                           Field<&UserSessionInfo::clientType, Enum8<ClientType>>>;

} // namespace record_fields

using record_fields::UserSessionInfoFields;

bool UserSessionInfoSerializer::fromByteArray(const QByteArray &bytes, UserSessionInfo *userSessionInfo)
{
    return UserSessionInfoFields::fromByteArray(bytes, userSessionInfo);
}

// The list comes straight from listFromByteArray, the same table call the user list uses, so both
// follow the same rules for order and failure.
bool UserSessionInfoSerializer::fromByteArray(const QByteArray &bytes, UserSessionInfoList *userSessionInfos)
{
    return UserSessionInfoFields::listFromByteArray(bytes, userSessionInfos);
}

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfo &userSessionInfo)
{
    return UserSessionInfoFields::toByteArray(userSessionInfo);
}

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfoList &userSessionInfos)
{
    return UserSessionInfoFields::listToByteArray(userSessionInfos);
}

} // namespace client_server_protocol_impl
