/*
 * Decides whether a user may rename or delete one attachment. It loads the attachment, then its
 * text message, then tests the requester's role, and finally his effective room permissions. The
 * checks run in a fixed order, and the first one that settles the case returns.
 */
#include "permission_watchers/attachments/rename_or_delete_attachment_permission_watcher.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"

RenameOrDeleteAttachmentPermissionWatcher::RenameOrDeleteAttachmentPermissionWatcher(qint64 attachmentId,
                                                                                     qint64 requesterUserId,
                                                                                     Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentId(attachmentId)
{
    update();
}

PermissionWatcher *RenameOrDeleteAttachmentPermissionWatcher::clone(QObject *parent) const
{
    return new RenameOrDeleteAttachmentPermissionWatcher(m_attachmentId, m_requesterUserId, m_engine, parent);
}

Permission RenameOrDeleteAttachmentPermissionWatcher::determinePermission() const
{
    const Attachment attachment = m_engine->attachmentEngine()->findAttachmentByAttachmentId(m_attachmentId);
    // Existence of the attachment and of its message is tested before any role. So even an
    // administrator or moderator is refused with a not-found error when either is missing.
    if (attachment.isNull()) {
        return Permission(false, EngineError::attachmentNotFound(m_attachmentId));
    }
    const TextMessage textMessage =
        m_engine->textMessageEngine()->findTextMessageByTextMessageId(attachment.textMessageId());
    if (textMessage.isNull()) {
        return Permission(false, EngineError::textMessageNotFound(attachment.textMessageId()));
    }
    if (isRequesterAdmin() || isRoomModerator(textMessage.roomId())) {
        return Permission(true);
    }
    // Ownership is judged by the author of the message, not by any field of the attachment. A
    // non-author who is neither administrator nor moderator stops here.
    if (textMessage.userId() != m_requesterUserId) {
        return Permission(false, QStringLiteral("The requester user is not the owner of this attachment"));
    }
    // The permission state is read in the room recorded on the attachment. The thread is chosen by
    // whether the message is in a discussion.
    return Permission(effectiveRoomPermissions(m_requesterUserId, attachment.roomId(), m_engine)
                          .canAttachOrDeleteFilesInOwnTextMessages(textMessage.isInDiscussion())
                      == PermissionState::Granted);
}
