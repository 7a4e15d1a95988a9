/*
 * Writes the requested date, time and duration into the message's properties as given, with no
 * check of the value or of the message type.
 */
#include "network_message_processor/impl/handlers/text_message/set_meeting_date_time_duration_request_handler.h"

namespace network_message_processor_impl {

void SetMeetingDateTimeDurationRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    Q_UNUSED(now);
    textMessage->properties().setDateTimeDuration(m_request.meetingDateTimeDuration());
}

} // namespace network_message_processor_impl
