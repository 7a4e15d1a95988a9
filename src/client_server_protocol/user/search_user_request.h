#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SEARCH_USER_REQUEST_FIELDS(F) \
    F(searchPhrase, String)

namespace client_server_protocol {

// Looks for users whose user name or display name holds a phrase. Answered by
// SearchUserResponse.
//
// Arguments: Int32 request id, String search phrase.
class SearchUserRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SearchUserRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SEARCH_USER_REQUEST_FIELDS)
};

} // namespace client_server_protocol
