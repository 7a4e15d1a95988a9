#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/text_message/text_message.h"

#include "storage/storage_cache/impl/record_lru.h"

#include <QtCore/QtGlobal>

class TextMessageDao;
class TextMessageSet;

namespace storage_cache_impl {

// Whole text messages by id, at most MaxSize of them and MaxBytes of their
// texts, the least recently used forgotten first. Filled only by lookups: a
// write never stores a message, it drops the message's entry so that the next
// read loads it again. Messages the database does not hold are not
// remembered, so each lookup of such an id asks the DAO.
//
// Main thread only; the access numbers come from one counter of the process.
class TextMessageHash
{
public:
    static constexpr qsizetype MaxSize = 10240;
    // Texts are up to 4 MiB each: a few lookups of long ones must not hold
    // hundreds of MiB. Counted as TextMessageWindowBudget counts a message.
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;

    // dao: the inner DAO; not owned.
    explicit TextMessageHash(TextMessageDao *dao);

    TextMessageHash(const TextMessageHash &) = delete;
    TextMessageHash &operator=(const TextMessageHash &) = delete;

    // The message, held or loaded (and then held); the null message when the
    // DAO has none. A hit makes the message the most recently used.
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId);
    // The messages of the ids that exist, ascending, each looked up as above.
    TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds);

    void remove(qint64 textMessageId);

    void onTextMessageInserted(const TextMessage &textMessage);
    void onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage);
    void onTextMessageDeleted(const TextMessage &textMessage);
    void clear();

    qsizetype size() const { return m_records.size(); }
    qint64 bytes() const { return m_records.bytes(); }
    bool contains(qint64 textMessageId) const { return m_records.contains(textMessageId); }

private:
    TextMessageDao *m_dao;
    RecordLru<TextMessage> m_records;
};

} // namespace storage_cache_impl
