/*
 * Holds two rules that the text message watchers share: the type-specific creation right, and who
 * may change or delete an existing message.
 */
#include "permission_watchers/room_content/text_message_rules.h"

#include "permission_watchers/effective_permissions.h"
#include "permission_watchers/permission_watcher.h"
#include "permission_watchers/room_content/create_issues_permission_watcher.h"
#include "permission_watchers/room_content/create_meetings_permission_watcher.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_type.h"

namespace text_message_rules {

std::optional<Permission> typeDenial(qint64 requesterUserId, Engine *engine, qint64 roomId, bool isInDiscussion,
                                     const TextMessageType &textMessageType)
{
    std::optional<Permission> nested;
    if (textMessageType == TextMessageType::Issue) {
        // A temporary watcher with no parent is built only to read its answer, and is destroyed
        // when the statement ends.
        nested = CreateIssuesPermissionWatcher(roomId, requesterUserId, engine, nullptr).permission();
    } else if (textMessageType == TextMessageType::Meeting) {
        nested = CreateMeetingsPermissionWatcher(roomId, isInDiscussion, requesterUserId, engine, nullptr).permission();
    }
    // For any type other than Issue or Meeting, nested stays empty and nothing is denied. A
    // granted nested answer is also dropped, so the caller goes on with its own checks.
    if (nested && !nested->isGranted()) {
        return nested;
    }
    return std::nullopt;
}

Permission authorshipPermission(const PermissionWatcher &watcher, qint64 requesterUserId, Engine *engine,
                                const TextMessage &textMessage)
{
    if (watcher.isRequesterAdmin() || watcher.isRoomModerator(textMessage.roomId())) {
        return Permission(true);
    }
    // Ownership is checked only after the admin and moderator shortcut.
    if (textMessage.userId() != requesterUserId) {
        return Permission(false, QStringLiteral("Requester is not the owner of this text message"));
    }
    const RoomPermissions permissions = effectiveRoomPermissions(requesterUserId, textMessage.roomId(), engine);
    // A denied owner receives a bare denial with no reason text.
    return Permission(permissions.canEditOrDeleteOwnTextMessages(textMessage.isInDiscussion())
                      == PermissionState::Granted);
}

} // namespace text_message_rules
