#pragma once

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#include "storage/storage_cache/impl/record_lru.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class AttachmentDao;
class AttachmentSet;

namespace storage_cache_impl {

// Attachment records by id, at most MaxSize of them, the least recently used
// forgotten first, and per text message asked for the ids of its attachments
// (without a size limit; an empty set is kept like any other). Filled only by
// reads: a write never stores a record, it drops the record and the id sets
// of the text messages involved, so that the next read loads them again.
// Attachments the database does not hold are not remembered.
//
// Main thread only; the access numbers come from one counter of the process,
// separate from the text message hash's.
class AttachmentHash
{
public:
    static constexpr qsizetype MaxSize = 1024;

    // dao: the inner DAO; not owned.
    explicit AttachmentHash(AttachmentDao *dao);

    AttachmentHash(const AttachmentHash &) = delete;
    AttachmentHash &operator=(const AttachmentHash &) = delete;

    // The attachment, held or loaded (and then held); the null attachment
    // when the DAO has none. A hit makes it the most recently used.
    Attachment findAttachmentByAttachmentId(qint64 attachmentId);
    // The text message's attachments: from the held id set when there is one
    // (each record looked up as above), otherwise read from the DAO, whose
    // records and id set are then held.
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId);
    // The attachments of the ids that exist, ascending, each looked up as above.
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds);

    void onAttachmentInserted(const Attachment &attachment);
    void onAttachmentUpdated(const Attachment &attachment, const Attachment &oldAttachment);
    void onAttachmentDeleted(const Attachment &attachment);
    void clear();

    qsizetype size() const { return m_records.size(); }
    bool contains(qint64 attachmentId) const { return m_records.contains(attachmentId); }
    bool containsTextMessage(qint64 textMessageId) const
    {
        return m_textMessageIdToAttachmentIdsMap.contains(textMessageId);
    }

    // "AttachmentHash[m_hash.size()=<n>, m_textMessageIdToAttachmentIdsMap.size()=<n>]".
    QString toString() const;

private:
    // Forgets the record and the id set of its text message.
    void drop(const Attachment &attachment);

    AttachmentDao *m_dao;
    RecordLru<Attachment> m_records;
    QHash<qint64, FlatSet<qint64>> m_textMessageIdToAttachmentIdsMap;
};

} // namespace storage_cache_impl
