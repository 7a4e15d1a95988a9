/*
 * Decides whether a user may write into an existing attachment's upload. It loads the attachment
 * and its message, and refuses non-authors who hold no elevated role. It then requires one of two
 * states in the requester's effective room permissions. Unlike the rename and delete check, an
 * administrator or moderator is not granted outright; he only skips the ownership test.
 */
#include "permission_watchers/attachments/upload_attachment_permission_watcher.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"

UploadAttachmentPermissionWatcher::UploadAttachmentPermissionWatcher(qint64 attachmentId, qint64 requesterUserId,
                                                                     Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentId(attachmentId)
{
    update();
}

PermissionWatcher *UploadAttachmentPermissionWatcher::clone(QObject *parent) const
{
    return new UploadAttachmentPermissionWatcher(m_attachmentId, m_requesterUserId, m_engine, parent);
}

Permission UploadAttachmentPermissionWatcher::determinePermission() const
{
    const Attachment attachment = m_engine->attachmentEngine()->findAttachmentByAttachmentId(m_attachmentId);
    if (attachment.isNull()) {
        return Permission(false, EngineError::attachmentNotFound(m_attachmentId));
    }
    const TextMessage textMessage =
        m_engine->textMessageEngine()->findTextMessageByTextMessageId(attachment.textMessageId());
    if (textMessage.isNull()) {
        return Permission(false, EngineError::textMessageNotFound(attachment.textMessageId()));
    }
    // Only those who may create an attachment on the message may write into
    // one: a member must not overwrite someone else's upload.
    if (textMessage.userId() != m_requesterUserId && !isRequesterAdmin() && !isRoomModerator(textMessage.roomId())) {
        return Permission(false, QStringLiteral("The requester user is not the owner of this attachment"));
    }
    const bool isInDiscussion = textMessage.isInDiscussion();
    // An active administrator who is a member gets the all-granted set here. One who is not a
    // member of the attachment's room gets the all-denied set and is refused. Example: an author
    // in the main thread, with attaching to own messages Denied but sending files Granted, is
    // still allowed.
    const RoomPermissions permissions = effectiveRoomPermissions(m_requesterUserId, attachment.roomId(), m_engine);
    return Permission(permissions.canAttachOrDeleteFilesInOwnTextMessages(isInDiscussion) == PermissionState::Granted
                      || permissions.canSendFilesIntoRoom(isInDiscussion) == PermissionState::Granted);
}
