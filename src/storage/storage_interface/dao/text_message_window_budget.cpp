/*
 * take adds each message's measured bytes to a running total. The first message whose bytes exceed
 * the room left sets the past flag, and take returns false for it and for every later call.
 */
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

bool TextMessageWindowBudget::take(const TextMessage &textMessage)
{
    if (m_isPast)
        return false;
    if (m_maxBytes == kUnbounded)
        return true;
    const qint64 bytes = m_measure(textMessage);
    // Compares against the room left rather than m_bytes + bytes, so the sum cannot overflow. For
    // example, with a limit of 100 and 90 counted, a 20-byte message is past.
    if (bytes > m_maxBytes - m_bytes) {
        m_isPast = true;
        return false;
    }
    m_bytes += bytes;
    return true;
}

qint64 TextMessageWindowBudget::bytesOf(const TextMessage &textMessage)
{
    return qint64(textMessage.text().size()) + qint64(textMessage.properties().toByteArray().size());
}
