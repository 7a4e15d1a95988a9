#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/user_session_info_serializer.h"
#include "client_server_protocol/impl/user_session_info_serializer.h"

#define CLIENT_SERVER_PROTOCOL_USER_SESSION_INFOS_RESPONSE_FIELDS(F)                                                        \
    F(userId, Int64)                                                                                                        \
    F(userSessionInfos, SerializedShownBySize<UserSessionInfoList, client_server_protocol_impl::UserSessionInfoSerializer>)

namespace client_server_protocol {

// The sessions of the user named in a UserSessionInfosRequest.
//
// Arguments: Int32 request id, ByteArray error, Int64 user id, ByteArray
// session list (an ArgList of one ByteArray per session; an empty item is a
// null record).
class UserSessionInfosResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserSessionInfosResponse, ResponseWithError,
                                          CLIENT_SERVER_PROTOCOL_USER_SESSION_INFOS_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
