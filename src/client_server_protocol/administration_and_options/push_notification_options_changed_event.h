/*
 * Declares the event carrying changed PushNotificationOptions; with RecordHoldsSecrets::No, a
 * failed read logs every argument.
 */
#pragma once

#include "client_server_protocol/administration_and_options/option_record_event.h"
#include "persistent_data_entities/server_options/push_notification_options.h"

namespace client_server_protocol {

// Sent to every administrator's connections when the push-notification
// options changed.
class PushNotificationOptionsChangedEvent
    : public OptionRecordEvent<PushNotificationOptionsChangedEvent,
                               NetworkMessageType::PushNotificationOptionsChangedEvent, PushNotificationOptions,
                               RecordHoldsSecrets::No>
{
public:
    // The label toString prints before the record's own text.
    static constexpr char kRecordLabel[] = "m_pushNotificationOptions.toString()";

    using OptionRecordEvent::OptionRecordEvent;

    // Returns the carried record; the null event holds the null record, as do record bytes that do
    // not read.
    const PushNotificationOptions &pushNotificationOptions() const { return record(); }
};

} // namespace client_server_protocol
