/*
 * Decides whether an attachment may be moved to another message by combining two other watchers.
 * The rename-or-delete check covers the attachment on the source side, and the create-attachment
 * check covers the target message. Only the two ids are kept; every evaluation builds both helper
 * watchers afresh.
 */
#include "permission_watchers/attachments/move_attachment_to_another_text_message_permission_watcher.h"

#include "permission_watchers/attachments/create_attachment_for_existing_text_message_permission_watcher.h"
#include "permission_watchers/attachments/rename_or_delete_attachment_permission_watcher.h"

MoveAttachmentToAnotherTextMessagePermissionWatcher::MoveAttachmentToAnotherTextMessagePermissionWatcher(
    qint64 attachmentId, qint64 targetTextMessageId, qint64 requesterUserId, Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentId(attachmentId)
    , m_targetTextMessageId(targetTextMessageId)
{
    update();
}

PermissionWatcher *MoveAttachmentToAnotherTextMessagePermissionWatcher::clone(QObject *parent) const
{
    return new MoveAttachmentToAnotherTextMessagePermissionWatcher(m_attachmentId, m_targetTextMessageId,
                                                                   m_requesterUserId, m_engine, parent);
}

Permission MoveAttachmentToAnotherTextMessagePermissionWatcher::determinePermission() const
{
    // Both helpers are short-lived locals with no parent. Their constructors compute their
    // permission, and they are destroyed when this method returns. So each evaluation repeats all
    // of their engine lookups.
    const RenameOrDeleteAttachmentPermissionWatcher source(m_attachmentId, m_requesterUserId, m_engine, nullptr);
    const CreateAttachmentForExistingTextMessagePermissionWatcher target(m_targetTextMessageId, m_requesterUserId,
                                                                         m_engine, nullptr);
    return Permission(source.permission().isGranted() && target.permission().isGranted());
}
