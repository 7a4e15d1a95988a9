#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"

#define CLIENT_SERVER_PROTOCOL_SET_SERVER_SSL_OPTIONS_REQUEST_FIELDS(F) \
    F(serverSslOptions, SecretRecord<ServerSslOptions>)                 \
    F(changePrivateKeyPassword, Bool)

namespace client_server_protocol {

// An administrator replaces the TLS certificate and key of the listening port.
// The response carries only the error; the change is announced separately.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray the record, Bool whether the record's
// private key password replaces the stored one.
class SetServerSslOptionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetServerSslOptionsRequest, RequestWithoutNullInText,
                                          CLIENT_SERVER_PROTOCOL_SET_SERVER_SSL_OPTIONS_REQUEST_FIELDS)
};

class SetServerSslOptionsResponse
    : public FieldlessResponse<SetServerSslOptionsResponse, NetworkMessageType::SetServerSslOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
