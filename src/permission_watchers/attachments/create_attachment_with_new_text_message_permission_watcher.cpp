/*
 * Decides whether the requester may send a file in a new message of a room. He must be a member,
 * and then his effective room permission for sending files must be exactly Granted, in the main
 * thread or a discussion as m_isInDiscussion says.
 */
#include "permission_watchers/attachments/create_attachment_with_new_text_message_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

CreateAttachmentWithNewTextMessagePermissionWatcher::CreateAttachmentWithNewTextMessagePermissionWatcher(
    qint64 roomId, bool isInDiscussion, qint64 requesterUserId, Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(isInDiscussion)
{
    update();
}

PermissionWatcher *CreateAttachmentWithNewTextMessagePermissionWatcher::clone(QObject *parent) const
{
    return new CreateAttachmentWithNewTextMessagePermissionWatcher(m_roomId, m_isInDiscussion, m_requesterUserId,
                                                                   m_engine, parent);
}

Permission CreateAttachmentWithNewTextMessagePermissionWatcher::determinePermission() const
{
    // A non-member is refused with a reason naming the user and the room, before any room
    // permission is read.
    if (m_engine->userToRoomRelationEngine()
            ->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, m_roomId)
            .isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, m_roomId));
    }
    // Inherited and Denied both refuse.
    return Permission(
        effectiveRoomPermissions(m_requesterUserId, m_roomId, m_engine).canSendFilesIntoRoom(m_isInDiscussion)
        == PermissionState::Granted);
}
