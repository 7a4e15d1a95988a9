#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/user_to_import.h"
#include "client_server_protocol/impl/user_to_import_serializer.h"

#define CLIENT_SERVER_PROTOCOL_IMPORT_USERS_REQUEST_FIELDS(F)                                                               \
    F(usersToImport, SecretSerializedShownBySize<QList<UserToImport>, client_server_protocol_impl::UserToImportSerializer>)

namespace client_server_protocol {

// An administrator creates many users at once, with their room memberships.
// Answered by ImportUsersResponse.
//
// Arguments: Int32 request id, ByteArray users to import (a list of
// UserToImport records, each holding a plain password).
class ImportUsersRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ImportUsersRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_IMPORT_USERS_REQUEST_FIELDS)
};

} // namespace client_server_protocol
