#pragma once

#include "client_server_protocol/text_message/set_meeting_date_time_duration_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"

namespace network_message_processor_impl {

// Sets the meeting time of a text message; a null value clears it. The
// message type is not looked at.
class SetMeetingDateTimeDurationRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::SetMeetingDateTimeDurationRequest, client_server_protocol::SetMeetingDateTimeDurationResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

protected:
    void applyChange(TextMessage *textMessage, qint64 now) override;
};

} // namespace network_message_processor_impl
