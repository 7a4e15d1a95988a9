#pragma once

#include "client_server_protocol/administration_and_options/option_record_response.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"

namespace client_server_protocol {

// The stored ServerSslOptions, or the default record when none was stored.
// The server sends the private key but never its password.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
class ServerSslOptionsResponse
    : public OptionRecordResponse<ServerSslOptionsResponse, NetworkMessageType::ServerSslOptionsResponse, ServerSslOptions,
                                  RecordHoldsSecrets::Yes>
{
public:
    static constexpr char kRecordLabel[] = "m_serverSslOptions.toString()";

    using OptionRecordResponse::OptionRecordResponse;

    const ServerSslOptions &serverSslOptions() const { return record(); }
};

} // namespace client_server_protocol
