/*
 * Keeps a bounded, least-recently-used cache of text messages over a TextMessageDao. m_hash holds
 * each message with an access number from a counter shared by the whole process. m_accessOrder
 * maps the numbers back to ids, and trim() removes from its front once m_hash exceeds m_maxSize.
 * Reads fill the cache on a miss. The insert, update and delete notifications only remove entries,
 * so changed rows are fetched fresh on their next read.
 */
#include "storage/storage_cache/src/impl/text_message_hash.h"

#include "persistent_data_entities/src/text_message/text_message_set.h"
#include "storage/storage_impl/src/dao/text_message_dao.h"

#include <QtCore/QList>

namespace storage_cache_impl {

TextMessageHash::TextMessageHash(TextMessageDao *dao)
    : m_dao(dao)
{
}

qint64 TextMessageHash::nextAccessNumber()
{
    // Never reset, not even by clear(), so numbers stay unique in the process.
    static qint64 accessCounter = 0;
    return ++accessCounter;
}

TextMessage TextMessageHash::findTextMessageByTextMessageId(qint64 textMessageId)
{
    const auto it = m_hash.find(textMessageId);
    if (it != m_hash.end()) {
        // On a hit the entry gets a new, highest access number and so becomes the last candidate
        // for eviction.
        m_accessOrder.remove(it->accessNumber);
        it->accessNumber = nextAccessNumber();
        m_accessOrder.insert(it->accessNumber, textMessageId);
        return it->textMessage;
    }

    const TextMessage textMessage = m_dao->findTextMessageByTextMessageId(textMessageId);
    // Missing rows are not cached, so every lookup of an unknown id reaches the DAO.
    if (textMessage.isNull())
        return textMessage;

    remove(textMessageId);
    const qint64 accessNumber = nextAccessNumber();
    m_hash.insert(textMessageId, Entry{textMessage, accessNumber});
    m_accessOrder.insert(accessNumber, textMessageId);
    // The new entry has the highest number, so any eviction here hits older entries.
    trim();
    return textMessage;
}

TextMessageSet TextMessageHash::selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds)
{
    QList<TextMessage> textMessages;
    textMessages.reserve(textMessageIds.values().size());
    for (const qint64 textMessageId : textMessageIds.values()) {
        const TextMessage textMessage = findTextMessageByTextMessageId(textMessageId);
        // Ids with no row are left out of the set rather than causing a failure.
        if (!textMessage.isNull())
            textMessages.append(textMessage);
    }
    return TextMessageSet(textMessages);
}

void TextMessageHash::remove(qint64 textMessageId)
{
    const auto it = m_hash.constFind(textMessageId);
    if (it == m_hash.cend())
        return;
    m_accessOrder.remove(it->accessNumber);
    m_hash.erase(it);
}

void TextMessageHash::onTextMessageInserted(const TextMessage &textMessage)
{
    remove(textMessage.textMessageId());
}

void TextMessageHash::onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage)
{
    // Both ids are removed because an update may carry a different id from the row it replaces.
    remove(oldTextMessage.textMessageId());
    remove(textMessage.textMessageId());
}

void TextMessageHash::onTextMessageDeleted(const TextMessage &textMessage)
{
    remove(textMessage.textMessageId());
}

void TextMessageHash::clear()
{
    m_hash.clear();
    m_accessOrder.clear();
}

void TextMessageHash::trim()
{
    // Each pass erases the oldest access number and its message. The isEmpty check stops the loop
    // even if m_hash holds ids m_accessOrder lacks.
    while (m_hash.size() > m_maxSize && !m_accessOrder.isEmpty()) {
        const auto oldest = m_accessOrder.begin();
        m_hash.remove(oldest.value());
        m_accessOrder.erase(oldest);
    }
}

} // namespace storage_cache_impl
