#include "http_request_processor/impl/handlers/text_messages_page_json.h"

#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "http_request_processor/impl/json_forms.h"
#include "network_message_processor/text_message_window_limits.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

namespace http_request_processor_impl {

TextMessagesPageJson::TextMessagesPageJson(const client_server_protocol::TextMessagesInRoomResponse &page,
                                           const TextMessageQuery &query)
    : m_page(page)
{
    const TextMessageSet &textMessages = page.textMessages();
    const qsizetype size = textMessages.size();
    const bool isForward = query.direction == client_server_protocol::TextMessagesInRoomRequest::Next;
    // The same count as the selection made, from the same end.
    TextMessageWindowBudget budget(text_message_window_limits::kMaxInProcessBytes);
    while (m_count < size) {
        if (m_count >= query.limit) {
            m_goesOn = true;
            break;
        }
        const TextMessage &next = textMessages.at(isForward ? m_count : size - 1 - m_count);
        if (!budget.take(next)) {
            m_goesOn = true;
            // The first message is listed whatever its size, so that the
            // listing can always pass it.
            m_count += m_count == 0 ? 1 : 0;
            break;
        }
        ++m_count;
    }
    m_first = isForward ? 0 : size - m_count;
    if (m_goesOn && m_count > 0) {
        m_nextCursor = textMessages.at(isForward ? m_count - 1 : m_first).textMessageId();
    } else {
        m_goesOn = false;
    }
}

QJsonArray TextMessagesPageJson::messages(bool listsComments) const
{
    const TextMessageSet &textMessages = m_page.textMessages();
    QJsonArray messages;
    for (qsizetype i = m_first; i < m_first + m_count; ++i) {
        const TextMessage &textMessage = textMessages.at(i);
        if (textMessage.isInDiscussion() != listsComments) {
            continue;
        }
        messages.append(textMessageToJson(textMessage, m_page.attachments(),
                                          m_page.commentCountByMessageId().value(textMessage.textMessageId(), 0)));
    }
    return messages;
}

void TextMessagesPageJson::addNextCursor(QJsonObject *reply) const
{
    if (m_goesOn) {
        reply->insert(QStringLiteral("nextCursor"), m_nextCursor);
    }
}

qint64 TextMessagesPageJson::textBytes() const
{
    const TextMessageSet &textMessages = m_page.textMessages();
    qint64 bytes = 0;
    for (qsizetype i = m_first; i < m_first + m_count; ++i)
        bytes += textMessages.at(i).text().size();
    return bytes;
}

} // namespace http_request_processor_impl
