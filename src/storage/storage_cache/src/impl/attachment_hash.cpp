/*
 * Keeps a bounded, least-recently-used cache of attachments over an AttachmentDao, plus a list of
 * attachment ids per text message. Each cached entry carries an access number from a process-wide
 * counter. m_accessOrder maps those numbers back to ids, and trim() evicts from its beginning once
 * m_hash grows past m_maxSize. Lookups that miss go to the DAO and store what they find. The
 * insert, update and delete notifications drop both the attachment and its message's id list, so
 * the next read asks the DAO again.
 */
#include "storage/storage_cache/src/impl/attachment_hash.h"

#include "persistent_data_entities/src/attachment/attachment_set.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"
#include "storage/storage_impl/src/dao/attachment_dao.h"

#include <QtCore/QList>

namespace storage_cache_impl {

AttachmentHash::AttachmentHash(AttachmentDao *dao)
    : m_dao(dao)
{
}

qint64 AttachmentHash::nextAccessNumber()
{
    // Never reset, not even by clear(), so numbers stay unique in the process.
    static qint64 accessCounter = 0;
    return ++accessCounter;
}

Attachment AttachmentHash::findAttachmentByAttachmentId(qint64 attachmentId)
{
    const auto it = m_hash.find(attachmentId);
    if (it != m_hash.end()) {
        // A hit moves the entry to the newest position. For example, an entry numbered 3 while the
        // counter stands at 10 has 3 removed from m_accessOrder and is recorded again as 11.
        m_accessOrder.remove(it->accessNumber);
        it->accessNumber = nextAccessNumber();
        m_accessOrder.insert(it->accessNumber, attachmentId);
        return it->attachment;
    }

    const Attachment attachment = m_dao->findAttachmentByAttachmentId(attachmentId);
    // A null result, meaning no such row, is not stored, so a missing id is asked of the DAO on
    // every call.
    if (!attachment.isNull())
        store(attachment);
    return attachment;
}

AttachmentSet AttachmentHash::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    const auto it = m_textMessageIdToAttachmentIdsMap.constFind(textMessageId);
    // A cached id list is answered through findAttachmentByAttachmentId. That call may go to the
    // DAO for ids that trim() evicted, and ids whose row is gone are skipped.
    if (it != m_textMessageIdToAttachmentIdsMap.cend())
        return selectAttachmentsByAttachmentIds(it.value());

    const AttachmentSet attachments = m_dao->selectAttachmentsByTextMessageId(textMessageId);
    // The id list is recorded even when it is empty, so a message without attachments is not
    // queried again until one of its attachments is dropped.
    m_textMessageIdToAttachmentIdsMap.insert(textMessageId, attachments.attachmentIds());
    // Storing many attachments at once can make trim() evict some of them straight away. The id
    // list still holds them, and they are read back on demand.
    for (const Attachment &attachment : attachments)
        store(attachment);
    return attachments;
}

AttachmentSet AttachmentHash::selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds)
{
    QList<Attachment> attachments;
    attachments.reserve(attachmentIds.values().size());
    for (const qint64 attachmentId : attachmentIds.values()) {
        const Attachment attachment = findAttachmentByAttachmentId(attachmentId);
        if (!attachment.isNull())
            attachments.append(attachment);
    }
    return AttachmentSet(attachments);
}

void AttachmentHash::onAttachmentInserted(const Attachment &attachment)
{
    // The new attachment is not stored, because the cached id list of its message would lack it;
    // drop() forgets both.
    drop(attachment);
}

void AttachmentHash::onAttachmentUpdated(const Attachment &attachment, const Attachment &oldAttachment)
{
    // Both versions are dropped because the update may have moved the attachment to another text
    // message, and the id lists of both messages are then stale.
    drop(oldAttachment);
    drop(attachment);
}

void AttachmentHash::onAttachmentDeleted(const Attachment &attachment)
{
    drop(attachment);
}

void AttachmentHash::clear()
{
    m_hash.clear();
    m_accessOrder.clear();
    m_textMessageIdToAttachmentIdsMap.clear();
}

QString AttachmentHash::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("storage_cache_impl::AttachmentHash::toString")));
    builder.add(QStringLiteral("m_hash.size()"), QString::number(m_hash.size()));
    builder.add(QStringLiteral("m_textMessageIdToAttachmentIdsMap.size()"),
                QString::number(m_textMessageIdToAttachmentIdsMap.size()));
    return builder.toString();
}

void AttachmentHash::store(const Attachment &attachment)
{
    const qint64 attachmentId = attachment.attachmentId();
    // Removing first keeps m_accessOrder from holding an old number for the same id.
    remove(attachmentId);
    const qint64 accessNumber = nextAccessNumber();
    m_hash.insert(attachmentId, Entry{attachment, accessNumber});
    m_accessOrder.insert(accessNumber, attachmentId);
    // The new entry has the highest number, so trim() evicts older entries before it.
    trim();
}

void AttachmentHash::remove(qint64 attachmentId)
{
    const auto it = m_hash.constFind(attachmentId);
    if (it == m_hash.cend())
        return;
    m_accessOrder.remove(it->accessNumber);
    m_hash.erase(it);
}

void AttachmentHash::drop(const Attachment &attachment)
{
    remove(attachment.attachmentId());
    // The whole id list of the attachment's message is forgotten, not just this id.
    m_textMessageIdToAttachmentIdsMap.remove(attachment.textMessageId());
}

void AttachmentHash::trim()
{
    // Each pass takes the lowest access number out of both maps. The emptiness check ends the loop
    // even if m_hash holds ids that m_accessOrder lacks.
    while (m_hash.size() > m_maxSize && !m_accessOrder.isEmpty()) {
        const auto oldest = m_accessOrder.begin();
        m_hash.remove(oldest.value());
        m_accessOrder.erase(oldest);
    }
}

} // namespace storage_cache_impl
