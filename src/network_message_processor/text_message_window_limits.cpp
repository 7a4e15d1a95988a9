/*
 * Sizes one message for the in-process window budget by adding the JSON string size of its text to
 * the byte length of its serialised properties.
 */
#include "network_message_processor/text_message_window_limits.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "qtaux/qtaux_core/text/json_string_size.h"

namespace text_message_window_limits {

qint64 inProcessBytesOf(const TextMessage &textMessage)
{
    return JsonStringSize::ofContent(textMessage.text()) + qint64(textMessage.properties().toByteArray().size());
}

} // namespace text_message_window_limits
