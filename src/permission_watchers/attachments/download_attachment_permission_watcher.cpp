/*
 * Decides whether a user may download a list of attachments. It looks each one up through the
 * attachment engine, then checks the requester's membership of its room through the user-to-room
 * relation engine. The constructor stores the ids and computes the state at once. clone builds an
 * equal watcher under another parent, and that watcher computes its own state anew.
 */
#include "permission_watchers/attachments/download_attachment_permission_watcher.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

DownloadAttachmentPermissionWatcher::DownloadAttachmentPermissionWatcher(const QList<qint64> &attachmentIds,
                                                                         qint64 requesterUserId, Engine *engine,
                                                                         QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentIds(attachmentIds)
{
    // Called last, once m_attachmentIds holds its value, so anything the update reads from this
    // object is already set.
    update();
}

DownloadAttachmentPermissionWatcher::DownloadAttachmentPermissionWatcher(qint64 attachmentId, qint64 requesterUserId,
                                                                         Engine *engine, QObject *parent)
    : DownloadAttachmentPermissionWatcher(QList<qint64>{attachmentId}, requesterUserId, engine, parent)
{
}

PermissionWatcher *DownloadAttachmentPermissionWatcher::clone(QObject *parent) const
{
    return new DownloadAttachmentPermissionWatcher(m_attachmentIds, m_requesterUserId, m_engine, parent);
}

Permission DownloadAttachmentPermissionWatcher::determinePermission() const
{
    for (const qint64 attachmentId : m_attachmentIds) {
        const Attachment attachment = m_engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
        if (attachment.isNull()) {
            // Example: ids {5, 7}, where 5 lies in room 3, the requester belongs to room 3, and 7
            // does not exist. Id 5 passes both tests; id 7 returns attachmentNotFound(7).
            return Permission(false, EngineError::attachmentNotFound(attachmentId));
        }
        if (m_engine->userToRoomRelationEngine()
                ->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, attachment.roomId())
                .isNull()) {
            return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, attachment.roomId()));
        }
    }
    return Permission(true);
}
