#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/server_options/directory_server_options.h"

#define CLIENT_SERVER_PROTOCOL_SET_DIRECTORY_SERVER_OPTIONS_REQUEST_FIELDS(F)    \
    /* The null record when the bytes received were no record: the request is */ \
    /* still valid, and a handler must refuse to store that record. */           \
    F(directoryServerOptions, SecretRecord<DirectoryServerOptions>)              \
    F(changeAdminPassword, Bool)

namespace client_server_protocol {

// An administrator replaces the directory-server options. The admin password
// carried in the record replaces the stored one only when the flag is set.
// Answered by SetDirectoryServerOptionsResponse.
//
// The record holds a password: the type is marked NotForLogs, so its text
// never reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray the record, Bool whether the record's
// admin password replaces the stored one.
class SetDirectoryServerOptionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetDirectoryServerOptionsRequest, RequestWithoutNullInText,
                                          CLIENT_SERVER_PROTOCOL_SET_DIRECTORY_SERVER_OPTIONS_REQUEST_FIELDS)
};

class SetDirectoryServerOptionsResponse
    : public FieldlessResponse<SetDirectoryServerOptionsResponse, NetworkMessageType::SetDirectoryServerOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
