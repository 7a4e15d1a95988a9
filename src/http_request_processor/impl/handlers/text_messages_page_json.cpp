#include "http_request_processor/impl/handlers/text_messages_page_json.h"

#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "http_request_processor/impl/json_forms.h"
#include "persistent_data_entities/text_message/text_message.h"

namespace http_request_processor_impl {

QJsonArray textMessagesPageToJson(const client_server_protocol::TextMessagesInRoomResponse &page, bool listsComments)
{
    QJsonArray messages;
    for (const TextMessage &textMessage : page.textMessages()) {
        if (textMessage.isInDiscussion() != listsComments) {
            continue;
        }
        messages.append(textMessageToJson(textMessage, page.attachments(),
                                          page.commentCountByMessageId().value(textMessage.textMessageId(), 0)));
    }
    return messages;
}

} // namespace http_request_processor_impl
