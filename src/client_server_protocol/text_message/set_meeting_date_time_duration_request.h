#pragma once

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/text_message/text_message_value_request.h"

namespace client_server_protocol {

// Replaces the start and length of a meeting (a text message of type
// Meeting); they cannot be cleared. Answered by
// SetMeetingDateTimeDurationResponse.
//
// Arguments: Int32 request id, Int64 text message id, ByteArray the
// DateTimeDuration byte form, which must hold a value (16 bytes). The debug
// text shows the start as a local time.
class SetMeetingDateTimeDurationRequest
    : public TextMessageValueRequest<SetMeetingDateTimeDurationRequest, NetworkMessageType::SetMeetingDateTimeDurationRequest,
                                     text_message_value_fields::MeetingDateTimeDuration>
{
public:
    static constexpr char kRequestIdLabel[] = "requestId()";
    static constexpr char kValueLabel[] = "m_meetingDateTimeDuration.toDebugString()";

    using TextMessageValueRequest::TextMessageValueRequest;

    const DateTimeDuration &meetingDateTimeDuration() const { return value(); }
};

class SetMeetingDateTimeDurationResponse
    : public FieldlessResponse<SetMeetingDateTimeDurationResponse, NetworkMessageType::SetMeetingDateTimeDurationResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
