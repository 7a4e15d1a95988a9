/*
 * Decides whether the requester may attach a file to an existing message. The message must exist
 * and the requester must be a member of its room. An administrator or room moderator is then
 * granted outright. The author must also pass UpdateTextMessagePermissionWatcher for the same
 * message and hold exactly Granted for attaching files to his own messages in the message's
 * thread.
 */
#include "permission_watchers/attachments/create_attachment_for_existing_text_message_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"

CreateAttachmentForExistingTextMessagePermissionWatcher::CreateAttachmentForExistingTextMessagePermissionWatcher(
    qint64 textMessageId, qint64 requesterUserId, Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
{
    update();
}

PermissionWatcher *CreateAttachmentForExistingTextMessagePermissionWatcher::clone(QObject *parent) const
{
    return new CreateAttachmentForExistingTextMessagePermissionWatcher(m_textMessageId, m_requesterUserId, m_engine,
                                                                       parent);
}

Permission CreateAttachmentForExistingTextMessagePermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = m_engine->textMessageEngine()->findTextMessageByTextMessageId(m_textMessageId);
    if (textMessage.isNull()) {
        return Permission(false, EngineError::textMessageNotFound(m_textMessageId));
    }
    // The room comes from the stored message, so the caller gives only the message id.
    const qint64 roomId = textMessage.roomId();
    if (m_engine->userToRoomRelationEngine()
            ->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, roomId)
            .isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, roomId));
    }
    // Membership is checked first, so even an administrator outside the room is refused.
    if (isRequesterAdmin() || isRoomModerator(roomId)) {
        return Permission(true);
    }
    if (textMessage.userId() != m_requesterUserId) {
        return Permission(false, QStringLiteral("Requester is not the owner of this text message"));
    }
    // A temporary, parentless watcher is built and discarded; its permission is ready once it is
    // constructed.
    if (!UpdateTextMessagePermissionWatcher(m_textMessageId, m_requesterUserId, m_engine, nullptr)
             .permission()
             .isGranted()) {
        return Permission(false,
                          QStringLiteral("Since there is no permission to update a text message, there is no "
                                         "permission to add an attachment to it."));
    }
    // The message's own isInDiscussion picks the main-thread or discussion form of the room
    // permission.
    return Permission(effectiveRoomPermissions(m_requesterUserId, roomId, m_engine)
                          .canAttachOrDeleteFilesInOwnTextMessages(textMessage.isInDiscussion())
                      == PermissionState::Granted);
}
