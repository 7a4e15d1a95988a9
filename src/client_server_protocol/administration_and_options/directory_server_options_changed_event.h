#pragma once

#include "client_server_protocol/administration_and_options/option_record_event.h"
#include "persistent_data_entities/server_options/directory_server_options.h"

namespace client_server_protocol {

// Sent to every administrator's connections when the directory-server options
// changed; the server sends the record with an empty admin password.
//
// The record may hold a password: the type is marked NotForLogs, so its text
// never reaches a log (use toLogString()), and a "Wrong args:" line leaves
// the record out.
class DirectoryServerOptionsChangedEvent
    : public OptionRecordEvent<DirectoryServerOptionsChangedEvent,
                               NetworkMessageType::DirectoryServerOptionsChangedEvent, DirectoryServerOptions,
                               RecordHoldsSecrets::Yes>
{
public:
    static constexpr char kRecordLabel[] = "m_directoryServerOptions.toString()";

    using OptionRecordEvent::OptionRecordEvent;

    const DirectoryServerOptions &directoryServerOptions() const { return record(); }
};

} // namespace client_server_protocol
