/*
 * Sits in front of an attachment DAO and keeps three caches in step with it: an attachment hash, a
 * per-room id-to-last-modified cache and a summary checksum cache. Single-row writes go to the DAO
 * first, and then each cache is told of the change, with the old attachment where there is one.
 * Lookups are answered by the caches. Id allocation, per-user id lists and the total count go
 * straight to the DAO. Bulk deletes empty every cache instead of working out which entries they
 * touch.
 */
#include "storage/storage_cache/impl/attachment_cache.h"

#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

namespace storage_cache_impl {

// The hash and the last-modified cache are built on the DAO itself, while the checksum cache is
// given this object.
AttachmentCache::AttachmentCache(AttachmentDao *attachmentDao)
    : m_attachmentDao(attachmentDao)
    , m_attachmentHash(attachmentDao)
    , m_attachmentIdToLastModifiedCache(attachmentDao)
    , m_attachmentSummaryChecksumCache(this)
{
}

AttachmentCache::~AttachmentCache() = default;

qint64 AttachmentCache::nextAttachmentId()
{
    return m_attachmentDao->nextAttachmentId();
}

void AttachmentCache::insertAttachment(const Attachment &attachment)
{
    // The DAO is written before any cache is told of the insert, so a cache never holds a row that
    // was not stored first.
    m_attachmentDao->insertAttachment(attachment);
    m_attachmentHash.onAttachmentInserted(attachment);
    m_attachmentIdToLastModifiedCache.onEntityInserted(attachment);
    m_attachmentSummaryChecksumCache.onEntityInserted(attachment);
}

void AttachmentCache::updateAttachment(const Attachment &attachment)
{
    // The old version comes from the DAO, not the hash. If it is missing, the error is logged and
    // nothing is written, so the caches never receive an update without the version it replaces.
    const Attachment oldAttachment = m_attachmentDao->findAttachmentByAttachmentId(attachment.attachmentId());
    if (oldAttachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId" << attachment.attachmentId();
        return;
    }
    m_attachmentDao->updateAttachment(attachment);
    m_attachmentHash.onAttachmentUpdated(attachment, oldAttachment);
    m_attachmentIdToLastModifiedCache.onEntityUpdated(attachment, oldAttachment);
    m_attachmentSummaryChecksumCache.onEntityUpdated(attachment, oldAttachment);
}

void AttachmentCache::deleteAttachmentByAttachmentId(qint64 attachmentId)
{
    // The old attachment is taken from the hash. An id the hash does not return is neither deleted
    // from the DAO nor reported to the caches.
    const Attachment oldAttachment = m_attachmentHash.findAttachmentByAttachmentId(attachmentId);
    if (oldAttachment.isNull())
        return;
    m_attachmentDao->deleteAttachmentByAttachmentId(attachmentId);
    m_attachmentHash.onAttachmentDeleted(oldAttachment);
    m_attachmentIdToLastModifiedCache.onEntityDeleted(oldAttachment);
    m_attachmentSummaryChecksumCache.onEntityDeleted(oldAttachment);
}

void AttachmentCache::deleteAttachmentsByRoomId(qint64 roomId)
{
    // How many cached entries a room delete affects is not tracked, so all three caches are
    // emptied before the DAO deletes the rows.
    clear();
    m_attachmentDao->deleteAttachmentsByRoomId(roomId);
}

Attachment AttachmentCache::findAttachmentByAttachmentId(qint64 attachmentId)
{
    return m_attachmentHash.findAttachmentByAttachmentId(attachmentId);
}

AttachmentSet AttachmentCache::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    return m_attachmentHash.selectAttachmentsByTextMessageId(textMessageId);
}

AttachmentSet AttachmentCache::selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds)
{
    return m_attachmentHash.selectAttachmentsByAttachmentIds(attachmentIds);
}

EntityIdToLastModifiedMap AttachmentCache::attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range)
{
    return m_attachmentIdToLastModifiedCache.entityIdToLastModifiedMap(roomId, range);
}

EntityIdToLastModifiedMap AttachmentCache::attachmentIdToLastModifiedMap(qint64 roomId)
{
    return m_attachmentIdToLastModifiedCache.entityIdToLastModifiedMap(roomId);
}

FlatSet<qint64> AttachmentCache::attachmentIdsByUserId(qint64 userId)
{
    return m_attachmentDao->attachmentIdsByUserId(userId);
}

void AttachmentCache::deleteAttachmentsByTextMessageId(qint64 textMessageId)
{
    // As with the room delete, every cache is emptied rather than updated entry by entry.
    clear();
    m_attachmentDao->deleteAttachmentsByTextMessageId(textMessageId);
}

void AttachmentCache::deleteAttachmentsByUserId(qint64 userId)
{
    clear();
    m_attachmentDao->deleteAttachmentsByUserId(userId);
}

QByteArray AttachmentCache::attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage)
{
    return m_attachmentSummaryChecksumCache.summaryChecksum(roomId, attachmentsPerPage);
}

qint64 AttachmentCache::attachmentCount()
{
    return m_attachmentDao->attachmentCount();
}

// Empties only the three caches; the DAO and the rows it stores are left untouched.
void AttachmentCache::clear()
{
    m_attachmentHash.clear();
    m_attachmentIdToLastModifiedCache.clear();
    m_attachmentSummaryChecksumCache.clear();
}

QString AttachmentCache::toString() const
{
    // The class name is derived from a fixed method-name string rather than from the runtime type.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("storage_cache_impl::AttachmentCache::toString")));
    // Only the hash contributes its full text; the other two caches report just their sizes.
    builder.add(QStringLiteral("m_attachmentHash.toString()"), m_attachmentHash.toString());
    builder.add(QStringLiteral("m_attachmentIdToLastModifiedCache.size()"),
                QString::number(m_attachmentIdToLastModifiedCache.size()));
    builder.add(QStringLiteral("m_attachmentSummaryChecksumCache.size()"),
                QString::number(m_attachmentSummaryChecksumCache.size()));
    return builder.toString();
}

} // namespace storage_cache_impl
