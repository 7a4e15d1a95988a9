/*
 * Answers attachment reads from a bounded LRU of records plus a per-text-message set of attachment
 * ids, and falls back to the inner DAO, holding whatever it returns. The write hooks never store
 * anything; they only forget the entries involved, so the next read reloads them.
 * findAttachmentByAttachmentId is the single path to a record. selectAttachmentsByTextMessageId
 * reuses it through selectAttachmentsByAttachmentIds once an id set is held.
 */
#include "storage/storage_cache/impl/attachment_hash.h"

#include "persistent_data_entities/attachment/attachment_set.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"
#include "storage/storage_interface/dao/attachment_dao.h"

#include <QtCore/QList>

namespace storage_cache_impl {

AttachmentHash::AttachmentHash(AttachmentDao *dao)
    : m_dao(dao)
    , m_records(MaxSize)
{
}

Attachment AttachmentHash::findAttachmentByAttachmentId(qint64 attachmentId)
{
    // A hit returns the held copy without asking the DAO and, as the header states, makes the
    // record the most recently used.
    if (const Attachment *held = m_records.find(attachmentId))
        return *held;

    const Attachment attachment = m_dao->findAttachmentByAttachmentId(attachmentId);
    // Null results are not stored, so an id the DAO lacks is asked of the DAO again on every
    // lookup.
    if (!attachment.isNull())
        m_records.store(attachmentId, attachment);
    return attachment;
}

AttachmentSet AttachmentHash::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    const auto it = m_textMessageIdToAttachmentIdsMap.constFind(textMessageId);
    // With a held id set, each record goes through findAttachmentByAttachmentId. Records evicted
    // from the LRU since then are reloaded one by one, and ids whose attachment no longer exists
    // are left out.
    if (it != m_textMessageIdToAttachmentIdsMap.cend())
        return selectAttachmentsByAttachmentIds(it.value());

    const AttachmentSet attachments = m_dao->selectAttachmentsByTextMessageId(textMessageId);
    // The id set is stored even when empty, so a text message without attachments is not asked of
    // the DAO again until a write drops it.
    m_textMessageIdToAttachmentIdsMap.insert(textMessageId, attachments.attachmentIds());
    for (const Attachment &attachment : attachments)
        m_records.store(attachment.attachmentId(), attachment);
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
    drop(attachment);
}

void AttachmentHash::onAttachmentUpdated(const Attachment &attachment, const Attachment &oldAttachment)
{
    // Both versions are dropped because an update may move the attachment. Moving attachment 7
    // from text message 3 to text message 4 forgets record 7 and the id sets of both 3 and 4.
    drop(oldAttachment);
    drop(attachment);
}

void AttachmentHash::onAttachmentDeleted(const Attachment &attachment)
{
    drop(attachment);
}

void AttachmentHash::clear()
{
    m_records.clear();
    m_textMessageIdToAttachmentIdsMap.clear();
}

QString AttachmentHash::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("storage_cache_impl::AttachmentHash::toString")));
    builder.add(QStringLiteral("m_hash.size()"), QString::number(m_records.size()));
    builder.add(QStringLiteral("m_textMessageIdToAttachmentIdsMap.size()"),
                QString::number(m_textMessageIdToAttachmentIdsMap.size()));
    return builder.toString();
}

void AttachmentHash::drop(const Attachment &attachment)
{
    m_records.remove(attachment.attachmentId());
    // The whole id set of the text message goes, not just this id, so even an insert forces the
    // next select of that message to reload from the DAO.
    m_textMessageIdToAttachmentIdsMap.remove(attachment.textMessageId());
}

} // namespace storage_cache_impl
