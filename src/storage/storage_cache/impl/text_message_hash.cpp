/*
 * Keeps whole text messages by id, bounded by MaxSize entries and MaxBytes measured with
 * TextMessageWindowBudget::bytesOf. Reads load misses from the DAO and store them. Write
 * notifications only evict ids, so the next read loads the row as stored.
 */
#include "storage/storage_cache/impl/text_message_hash.h"

#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QList>

namespace storage_cache_impl {

TextMessageHash::TextMessageHash(TextMessageDao *dao) : m_dao(dao), m_records(MaxSize, MaxBytes)
{
}

TextMessage TextMessageHash::findTextMessageByTextMessageId(qint64 textMessageId)
{
    if (const TextMessage *held = m_records.find(textMessageId))
        return *held;

    const TextMessage textMessage = m_dao->findTextMessageByTextMessageId(textMessageId);
    // A null message is not stored, so an id with no row goes to the DAO on every call.
    if (!textMessage.isNull())
        m_records.store(textMessageId, textMessage, TextMessageWindowBudget::bytesOf(textMessage));
    return textMessage;
}

TextMessageSet TextMessageHash::selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds)
{
    QList<TextMessage> textMessages;
    textMessages.reserve(textMessageIds.values().size());
    for (const qint64 textMessageId : textMessageIds.values()) {
        const TextMessage textMessage = findTextMessageByTextMessageId(textMessageId);
        // Ids with no row are skipped, so the set can be smaller than the input.
        if (!textMessage.isNull())
            textMessages.append(textMessage);
    }
    return TextMessageSet(textMessages);
}

void TextMessageHash::remove(qint64 textMessageId)
{
    m_records.remove(textMessageId);
}

void TextMessageHash::onTextMessageInserted(const TextMessage &textMessage)
{
    remove(textMessage.textMessageId());
}

void TextMessageHash::onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage)
{
    // Both ids are evicted; an update normally keeps the id, in which case the second call finds
    // nothing left.
    remove(oldTextMessage.textMessageId());
    remove(textMessage.textMessageId());
}

void TextMessageHash::onTextMessageDeleted(const TextMessage &textMessage)
{
    remove(textMessage.textMessageId());
}

void TextMessageHash::clear()
{
    m_records.clear();
}

} // namespace storage_cache_impl
