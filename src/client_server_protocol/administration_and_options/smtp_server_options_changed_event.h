#pragma once

#include "client_server_protocol/administration_and_options/option_record_event.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"

namespace client_server_protocol {

// Sent to every administrator's connections when the outgoing-mail options
// changed, the SMTP password included.
//
// The record holds the password: the type is marked NotForLogs, so its text
// never reaches a log (use toLogString()), and a "Wrong args:" line leaves
// the record out.
class SmtpServerOptionsChangedEvent
    : public OptionRecordEvent<SmtpServerOptionsChangedEvent,
                               NetworkMessageType::SmtpServerOptionsChangedEvent, SmtpServerOptions,
                               RecordHoldsSecrets::Yes>
{
public:
    static constexpr char kRecordLabel[] = "m_smtpServerOptions.toString()";

    using OptionRecordEvent::OptionRecordEvent;

    const SmtpServerOptions &smtpServerOptions() const { return record(); }
};

} // namespace client_server_protocol
