/*
 * Declares the response carrying UserSelfRegistrationOptions. Reading, writing and text come from
 * OptionRecordResponse, and the response is marked RecordHoldsSecrets::No, unlike the SMTP
 * response.
 */
#pragma once

#include "client_server_protocol/administration_and_options/option_record_response.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"

namespace client_server_protocol {

// The stored UserSelfRegistrationOptions, or the default record when none was stored.
class UserSelfRegistrationOptionsResponse
    : public OptionRecordResponse<UserSelfRegistrationOptionsResponse, NetworkMessageType::UserSelfRegistrationOptionsResponse, UserSelfRegistrationOptions,
                                  RecordHoldsSecrets::No>
{
public:
    // The label under which the record appears in the text form.
    static constexpr char kRecordLabel[] = "m_userSelfRegistrationOptions.toString()";

    using OptionRecordResponse::OptionRecordResponse;

    // A named accessor for the base's record(), returned by reference, so it lives only as long as
    // the response.
    const UserSelfRegistrationOptions &userSelfRegistrationOptions() const { return record(); }
};

} // namespace client_server_protocol
