#pragma once

#include "client_server_protocol/administration_and_options/option_record_response.h"
#include "persistent_data_entities/server_options/directory_server_options.h"

namespace client_server_protocol {

// The stored DirectoryServerOptions. The server sends them with an empty
// admin password.
//
// The record may hold a password: the type is marked NotForLogs, so its text
// never reaches a log (use toLogString()), and a "Wrong args:" line leaves
// the record out.
class DirectoryServerOptionsResponse
    : public OptionRecordResponse<DirectoryServerOptionsResponse, NetworkMessageType::DirectoryServerOptionsResponse,
                                  DirectoryServerOptions, RecordHoldsSecrets::Yes>
{
public:
    static constexpr char kRecordLabel[] = "m_directoryServerOptions.toString()";

    using OptionRecordResponse::OptionRecordResponse;

    const DirectoryServerOptions &directoryServerOptions() const { return record(); }
};

} // namespace client_server_protocol
