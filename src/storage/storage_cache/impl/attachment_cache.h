#pragma once

#include "storage/storage_cache/impl/attachment_cache_traits.h"
#include "storage/storage_cache/impl/attachment_hash.h"
#include "storage/storage_cache/impl/entity_id_to_last_modified_cache.h"
#include "storage/storage_cache/impl/summary_checksum_cache.h"
#include "storage/storage_interface/dao/attachment_dao.h"

#include <QtCore/QString>

namespace storage_cache_impl {

// The attachment DAO of the storage cache: recently used records and the
// attachment ids per text message (AttachmentHash), the per-room
// id-to-last-modified maps and the per-room summary checksums are answered
// from memory; the other reads go to the inner DAO.
//
// Every write goes to the inner DAO first; memory follows only once the write
// has been made. A StorageException of the inner DAO passes through; in the
// single writes memory is then untouched. A bulk delete clears the three
// members first. Nothing of this cache goes into the snapshot.
//
// Main thread only.
class AttachmentCache : public AttachmentDao
{
public:
    // attachmentDao: the inner DAO; not owned. Loads nothing.
    explicit AttachmentCache(AttachmentDao *attachmentDao);
    ~AttachmentCache() override;

    AttachmentCache(const AttachmentCache &) = delete;
    AttachmentCache &operator=(const AttachmentCache &) = delete;

    qint64 nextAttachmentId() override;
    // No check beforehand: an id that exists already fails in the inner DAO.
    void insertAttachment(const Attachment &attachment) override;
    // An id that is not stored logs "Attachment not found by attachmentId" at
    // critical level and writes nothing.
    void updateAttachment(const Attachment &attachment) override;
    // An id that is not stored does nothing.
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override;
    void deleteAttachmentsByRoomId(qint64 roomId) override;
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override;
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override;
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override;
    FlatSet<qint64> attachmentIdsByUserId(qint64 userId) override;
    void deleteAttachmentsByTextMessageId(qint64 textMessageId) override;
    void deleteAttachmentsByUserId(qint64 userId) override;
    QByteArray attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage) override;
    qint64 attachmentCount() override;

    // Drops what the three members hold.
    void clear();

    const AttachmentHash &attachmentHash() const { return m_attachmentHash; }
    const EntityIdToLastModifiedCache<AttachmentCacheTraits> &attachmentIdToLastModifiedCache() const
    {
        return m_attachmentIdToLastModifiedCache;
    }
    const SummaryChecksumCache<AttachmentCacheTraits> &attachmentSummaryChecksumCache() const
    {
        return m_attachmentSummaryChecksumCache;
    }

    // "AttachmentCache[m_attachmentHash=AttachmentHash[...],
    // m_attachmentIdToLastModifiedCache.size()=<rooms>,
    // m_attachmentSummaryChecksumCache.size()=<rooms>]".
    QString toString() const;

private:
    AttachmentDao *m_attachmentDao;
    AttachmentHash m_attachmentHash;
    EntityIdToLastModifiedCache<AttachmentCacheTraits> m_attachmentIdToLastModifiedCache;
    SummaryChecksumCache<AttachmentCacheTraits> m_attachmentSummaryChecksumCache;
};

} // namespace storage_cache_impl
