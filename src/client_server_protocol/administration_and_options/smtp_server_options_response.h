#pragma once

#include "client_server_protocol/administration_and_options/option_record_response.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"

namespace client_server_protocol {

// The stored SmtpServerOptions, or the default record when none was stored.
// Carries the stored SMTP password.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
class SmtpServerOptionsResponse
    : public OptionRecordResponse<SmtpServerOptionsResponse, NetworkMessageType::SmtpServerOptionsResponse, SmtpServerOptions,
                                  RecordHoldsSecrets::Yes>
{
public:
    static constexpr char kRecordLabel[] = "m_smtpServerOptions.toString()";

    using OptionRecordResponse::OptionRecordResponse;

    const SmtpServerOptions &smtpServerOptions() const { return record(); }
};

} // namespace client_server_protocol
