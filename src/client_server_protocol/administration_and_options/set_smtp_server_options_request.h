#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"

#define CLIENT_SERVER_PROTOCOL_SET_SMTP_SERVER_OPTIONS_REQUEST_FIELDS(F) \
    F(smtpServerOptions, SecretRecord<SmtpServerOptions>)

namespace client_server_protocol {

// An administrator replaces the stored SmtpServerOptions (the mail server through which the server sends mail). The
// response carries only the error; the change is announced separately.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray the record.
class SetSmtpServerOptionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetSmtpServerOptionsRequest, RequestWithoutNullInText,
                                          CLIENT_SERVER_PROTOCOL_SET_SMTP_SERVER_OPTIONS_REQUEST_FIELDS)
};

class SetSmtpServerOptionsResponse
    : public FieldlessResponse<SetSmtpServerOptionsResponse, NetworkMessageType::SetSmtpServerOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
