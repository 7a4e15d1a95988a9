#pragma once

#include "client_server_protocol/administration_and_options/option_record_event.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"

namespace client_server_protocol {

// Part of the protocol, but the server never sends it: a change of the
// self-registration options is announced to nobody. So it is made only by
// reading it (fromArgs) or by copying.
class UserSelfRegistrationOptionsChangedEvent
    : public OptionRecordEvent<UserSelfRegistrationOptionsChangedEvent,
                               NetworkMessageType::UserSelfRegistrationOptionsChangedEvent,
                               UserSelfRegistrationOptions, RecordHoldsSecrets::No>
{
public:
    static constexpr char kRecordLabel[] = "m_userSelfRegistrationOptions.toString()";

    // The null event: the null record.
    UserSelfRegistrationOptionsChangedEvent() = default;

    const UserSelfRegistrationOptions &userSelfRegistrationOptions() const { return record(); }

private:
    friend class OptionRecordEvent;

    explicit UserSelfRegistrationOptionsChangedEvent(const UserSelfRegistrationOptions &userSelfRegistrationOptions)
        : OptionRecordEvent(userSelfRegistrationOptions)
    {
    }
};

} // namespace client_server_protocol
