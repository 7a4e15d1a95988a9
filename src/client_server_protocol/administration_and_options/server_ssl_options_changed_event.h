#pragma once

#include "client_server_protocol/administration_and_options/option_record_event.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"

namespace client_server_protocol {

// Sent to every administrator's connections when the TLS options changed;
// the server sends the certificate and the private key, never the key's
// password.
//
// The record holds the private key: the type is marked NotForLogs, so its
// text never reaches a log (use toLogString()), and a "Wrong args:" line
// leaves the record out.
class ServerSslOptionsChangedEvent
    : public OptionRecordEvent<ServerSslOptionsChangedEvent,
                               NetworkMessageType::ServerSslOptionsChangedEvent, ServerSslOptions,
                               RecordHoldsSecrets::Yes>
{
public:
    static constexpr char kRecordLabel[] = "m_serverSslOptions.toString()";

    using OptionRecordEvent::OptionRecordEvent;

    const ServerSslOptions &serverSslOptions() const { return record(); }
};

} // namespace client_server_protocol
