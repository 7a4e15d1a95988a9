/*
 * Declares the response carrying the stored PushNotificationOptions; with RecordHoldsSecrets::No,
 * a failed read logs every argument.
 */
#pragma once

#include "client_server_protocol/administration_and_options/option_record_response.h"
#include "persistent_data_entities/server_options/push_notification_options.h"

namespace client_server_protocol {

// The stored PushNotificationOptions, or the default record when none was stored.
class PushNotificationOptionsResponse
    : public OptionRecordResponse<PushNotificationOptionsResponse, NetworkMessageType::PushNotificationOptionsResponse, PushNotificationOptions,
                                  RecordHoldsSecrets::No>
{
public:
    // The label toString prints before the record's own text.
    static constexpr char kRecordLabel[] = "m_pushNotificationOptions.toString()";

    using OptionRecordResponse::OptionRecordResponse;

    // Reads the record held by the base; on the null response it is the null record.
    const PushNotificationOptions &pushNotificationOptions() const { return record(); }
};

} // namespace client_server_protocol
