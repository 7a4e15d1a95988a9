#include "http_request_processor/impl/handlers/text_messages_page_json.h"

#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "http_request_processor/impl/json_forms.h"
#include "http_request_processor/impl/json_written_size.h"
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
    // The same count as the selection made, from the same end, so that the
    // message that ended the selection is never listed as if it were the last.
    TextMessageWindowBudget selectionBudget = text_message_window_limits::inProcessBudget();
    while (m_count < size) {
        if (m_count >= query.limit) {
            m_goesOn = true;
            break;
        }
        const TextMessage &next = textMessages.at(isForward ? m_count : size - 1 - m_count);
        const qint64 nextBytes = writtenBytes(next);
        if (!selectionBudget.take(next) || (m_count > 0 && nextBytes > kMaxPageBytes - m_bytes)) {
            m_goesOn = true;
            // The first message is listed whatever its size, so that the
            // listing can always pass it.
            if (m_count == 0) {
                m_count = 1;
                m_bytes = nextBytes;
            }
            break;
        }
        m_bytes += nextBytes;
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

qint64 TextMessagesPageJson::writtenBytes(const TextMessage &textMessage) const
{
    // The text is counted where it lies, not copied into a JSON value: the
    // rest of the form is small.
    TextMessage withoutText = textMessage;
    withoutText.setText(QString());
    const QJsonObject form = textMessageToJson(withoutText, m_page.attachments(),
                                               m_page.commentCountByMessageId().value(textMessage.textMessageId(), 0));
    return JsonWrittenSize::ofArrayElement(form, kMessagesDepth) + JsonWrittenSize::ofStringContent(textMessage.text());
}

} // namespace http_request_processor_impl
