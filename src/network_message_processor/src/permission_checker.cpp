/*
 * Decides whether a logged-in user may have one client message processed, going by the message's
 * type. PermissionChecker keeps the requester's user id and an Engine pointer from construction.
 * checkPermission switches on the type and grants a fixed set of types outright. For most of the
 * others it casts the message to its concrete class, takes out the room, attachment, user or text
 * message ids it names, and asks a permission watcher built only for that call. Some cases first
 * look up the stored text message through the engine and decide from the stored room, type or
 * owner. Any type without a case is logged and denied with a reason.
 */
#include "network_message_processor/src/permission_checker.h"

#include "client_server_protocol/src/add_user_to_public_room_request.h"
#include "client_server_protocol/src/add_user_to_public_rooms_request.h"
#include "client_server_protocol/src/append_attachment_chunk_request.h"
#include "client_server_protocol/src/attachment_checksum_calculation_progress_broadcast.h"
#include "client_server_protocol/src/attachment_pages_request.h"
#include "client_server_protocol/src/attachment_chunk_request.h"
#include "client_server_protocol/src/attachment_file_info_request.h"
#include "client_server_protocol/src/attachment_id_to_last_modified_request.h"
#include "client_server_protocol/src/attachment_thumbnail_request.h"
#include "client_server_protocol/src/attachments_request.h"
#include "client_server_protocol/src/clear_chat_history_request.h"
#include "client_server_protocol/src/clone_public_room_request.h"
#include "client_server_protocol/src/create_attachment_request.h"
#include "client_server_protocol/src/create_private_room_request.h"
#include "client_server_protocol/src/create_text_message_request.h"
#include "client_server_protocol/src/delete_attachment_request.h"
#include "client_server_protocol/src/delete_room_request.h"
#include "client_server_protocol/src/delete_text_message_request.h"
#include "client_server_protocol/src/key_frame_for_screen_sharing_required_request.h"
#include "client_server_protocol/src/latest_text_messages_in_room_request.h"
#include "client_server_protocol/src/move_attachment_to_another_text_message_request.h"
#include "client_server_protocol/src/network_message.h"
#include "client_server_protocol/src/remove_user_from_public_room_request.h"
#include "client_server_protocol/src/rename_attachment_request.h"
#include "client_server_protocol/src/rename_public_room_request.h"
#include "client_server_protocol/src/renew_web_api_access_token_request.h"
#include "client_server_protocol/src/send_nudge_request.h"
#include "client_server_protocol/src/send_screen_video_frame_request.h"
#include "client_server_protocol/src/set_attachment_file_checksum_request.h"
#include "client_server_protocol/src/set_attachment_thumbnail_request.h"
#include "client_server_protocol/src/set_auto_add_new_users_to_room_request.h"
#include "client_server_protocol/src/set_can_users_self_add_to_room_request.h"
#include "client_server_protocol/src/set_can_users_self_remove_from_room_request.h"
#include "client_server_protocol/src/set_issue_assignees_request.h"
#include "client_server_protocol/src/set_issue_status_request.h"
#include "client_server_protocol/src/set_issue_type_request.h"
#include "client_server_protocol/src/set_meeting_date_time_duration_request.h"
#include "client_server_protocol/src/set_personal_room_permissions_request.h"
#include "client_server_protocol/src/set_public_room_moderator_request.h"
#include "client_server_protocol/src/set_room_archived_request.h"
#include "client_server_protocol/src/set_room_notifications_muted_request.h"
#include "client_server_protocol/src/set_room_pinned_request.h"
#include "client_server_protocol/src/set_specific_room_permissions_request.h"
#include "client_server_protocol/src/set_text_message_priority_request.h"
#include "client_server_protocol/src/set_text_message_type_request.h"
#include "client_server_protocol/src/set_text_message_user_reaction_request.h"
#include "client_server_protocol/src/text_message_id_to_last_modified_request.h"
#include "client_server_protocol/src/text_message_pages_request.h"
#include "client_server_protocol/src/text_messages_in_room_request.h"
#include "client_server_protocol/src/set_user_admin_role_request.h"
#include "client_server_protocol/src/set_user_password_request.h"
#include "client_server_protocol/src/set_user_picture_request.h"
#include "client_server_protocol/src/set_user_profile_fields_request.h"
#include "client_server_protocol/src/set_user_status_request.h"
#include "client_server_protocol/src/start_call_request.h"
#include "client_server_protocol/src/typing_state_broadcast.h"
#include "client_server_protocol/src/update_attachment_state_request.h"
#include "client_server_protocol/src/update_text_message_request.h"
#include "client_server_protocol/src/user_session_infos_request.h"
#include "engine/src/engine.h"
#include "engine/src/engine_error.h"
#include "engine/src/text_message_engine.h"
#include "engine/src/user_engine.h"
#include "network_message_processor/src/impl/attachment_target_text_message.h"
#include "permission_watchers/src/administration/admin_action_permission_watcher.h"
#include "permission_watchers/src/room_content/read_room_content_permission_watcher.h"
#include "permission_watchers/src/administration/can_renew_web_api_access_token_permission_watcher.h"
#include "permission_watchers/src/administration/search_user_permission_watcher.h"
#include "permission_watchers/src/administration/set_user_admin_role_permission_watcher.h"
#include "permission_watchers/src/administration/set_user_password_permission_watcher.h"
#include "permission_watchers/src/administration/set_user_status_permission_watcher.h"
#include "permission_watchers/src/administration/update_user_profile_permission_watcher.h"
#include "permission_watchers/src/attachments/create_attachment_for_existing_text_message_permission_watcher.h"
#include "permission_watchers/src/attachments/create_attachment_with_new_text_message_permission_watcher.h"
#include "permission_watchers/src/attachments/download_attachment_permission_watcher.h"
#include "permission_watchers/src/attachments/move_attachment_to_another_text_message_permission_watcher.h"
#include "permission_watchers/src/attachments/rename_or_delete_attachment_permission_watcher.h"
#include "permission_watchers/src/attachments/upload_attachment_permission_watcher.h"
#include "permission_watchers/src/calls_and_intercom/can_call_permission_watcher.h"
#include "permission_watchers/src/calls_and_intercom/can_send_nudge_permission_watcher.h"
#include "permission_watchers/src/calls_and_intercom/share_screen_permission_watcher.h"
#include "permission_watchers/src/room_content/create_text_message_permission_watcher.h"
#include "permission_watchers/src/room_content/delete_text_message_permission_watcher.h"
#include "permission_watchers/src/room_content/moderate_public_room_permission_watcher.h"
#include "permission_watchers/src/room_content/set_issue_property_permission_watcher.h"
#include "permission_watchers/src/room_content/set_public_room_moderator_permission_watcher.h"
#include "permission_watchers/src/room_content/update_text_message_permission_watcher.h"
#include "permission_watchers/src/room_creation/clone_public_room_permission_watcher.h"
#include "permission_watchers/src/room_creation/create_private_room_permission_watcher.h"
#include "permission_watchers/src/room_creation/create_public_room_permission_watcher.h"
#include "permission_watchers/src/room_membership/add_user_to_public_room_permission_watcher.h"
#include "permission_watchers/src/room_membership/add_user_to_public_rooms_permission_watcher.h"
#include "permission_watchers/src/room_membership/delete_room_permission_watcher.h"
#include "permission_watchers/src/room_membership/remove_user_from_public_room_permission_watcher.h"
#include "permission_watchers/src/room_membership/set_room_pinned_or_archived_or_muted_permission_watcher.h"
#include "persistent_data_entities/src/text_message/text_message.h"
#include "persistent_data_entities/src/user/user.h"
#include "persistent_data_entities/src/user/user_status.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

#include <utility>

namespace network_message_processor_impl {

namespace {

// How long after its creation a message still counts as being sent together
// with the attachments that follow it.
constexpr qint64 kNewTextMessageWindowMillis = 15000;

// The result shared by every type that needs no watcher: a grant with no reason attached.
Permission permissionCheckerGranted()
{
    return Permission(true);
}

// The decision of one watcher, built for the call and gone after it.
template<typename Watcher, typename... Args>
Permission permissionCheckerWatch(Args &&...args)
{
    // The arguments are forwarded in the order the call site lists them, followed by a trailing
    // nullptr. Each call site must therefore match the watcher constructor's parameter order,
    // minus that last one. Only permission() is read from the temporary.
    return Watcher(std::forward<Args>(args)..., nullptr).permission();
}

// Unchecked downcast: each call in checkPermission must name the class that matches its case
// label. Pairing a case with another request class would read the message as the wrong type.
template<typename Message>
const Message &permissionCheckerAs(const client_server_protocol::NetworkMessage &message)
{
    // The type id names exactly one class.
    return static_cast<const Message &>(message);
}

} // namespace

// Both values are stored as given. The engine pointer is dereferenced only in the cases that look
// up text messages or users, and it is passed on to every watcher.
PermissionChecker::PermissionChecker(qint64 userId, Engine *engine)
    : m_userId(userId)
    , m_engine(engine)
{
}

// Every path returns a Permission. A denial carries a reason only where one is built here or
// supplied by the watcher.
Permission PermissionChecker::checkPermission(const client_server_protocol::NetworkMessage &message) const
{
    using namespace client_server_protocol;
    using Type = NetworkMessageType;
    // Local copies keep the many watcher calls below short; neither member changes during the
    // call.
    const qint64 userId = m_userId;
    Engine *const engine = m_engine;

    // Dispatch is on the type id alone, and each case returns directly, so no case falls through
    // into a watcher group.
    switch (message.type().value()) {
    // Granted without any lookup or watcher. The type alone decides, whatever ids the message
    // carries.
    case Type::SetUserSessionSettingsRequest:
    case Type::PresenceStatusesRequest:
    case Type::UserPicturesChecksumRequest:
    case Type::UserPictureRequest:
    case Type::CameraSnapshotBroadcast:
    case Type::TextMessageSummaryChecksumsRequest:
    case Type::AttachmentSummaryChecksumsRequest:
    case Type::UsersToRoomsChartRequest:
    case Type::RoomsByRoomIdsRequest:
    case Type::UsersByUserIdsRequest:
    case Type::TextMessagesRequest:
    case Type::NotifyScreenSharingFinishedCommand:
    case Type::UserIntercomSummariesRequest:
    case Type::PingScoresRequest:
    case Type::PingTimesRequest:
    case Type::LogoutRequest:
    case Type::TransmitSvcVideoFrameRequest:
    case Type::SvcVideoFrameEventConfirmationCommand:
    case Type::RemoteUserInputEvent:
    case Type::UserThumbnailsRequest:
    case Type::IsUserNameAvailableRequest:
    case Type::EndCallRequest:
    case Type::AcceptCallRequest:
    case Type::SetVoIPDeviceTokenRequest:
    case Type::SetTextMessagesReadTimestampsRequest:
    case Type::SetPushNotificationEncryptionKeyRequest:
    case Type::BasicGlobalPermissionsRequest:
    case Type::SendInviteRequest:
    case Type::AcceptInviteRequest:
    case Type::DeclineInviteRequest:
    case Type::SetRemoteControlEnabledRequest:
    case Type::SetIdleStateRequest:
    case Type::SetPresenceStatusRequest:
    case Type::SetUserIntercomSummaryRequest:
    case Type::DeleteUserSessionRequest:
    case Type::BasicPublicRoomPermissionsRequest:
    case Type::BasicPrivateRoomPermissionsRequest:
    case Type::TransmitVideoFrameRequest:
        return permissionCheckerGranted();

    // Administrators only.
    case Type::CreateUserRequest:
    case Type::SetUserNameRequest:
    case Type::ServerHealthRequest:
    case Type::SimulateServerCrashRequest:
    case Type::SetBasicGlobalPermissionsRequest:
    case Type::ServerCrashReportsRequest:
    case Type::DeleteServerCrashReportsRequest:
    case Type::SetBasicPublicRoomPermissionsRequest:
    case Type::SetPersonalGlobalPermissionsRequest:
    case Type::ForceUserToChangeItsPasswordRequest:
    case Type::SetBasicPrivateRoomPermissionsRequest:
    case Type::DirectoryServerOptionsRequest:
    case Type::SetDirectoryServerOptionsRequest:
    case Type::ServerSslOptionsRequest:
    case Type::SetServerSslOptionsRequest:
    case Type::PushNotificationOptionsRequest:
    case Type::SetPushNotificationOptionsRequest:
    case Type::TestPushNotificationRequest:
    case Type::SmtpServerOptionsRequest:
    case Type::SetSmtpServerOptionsRequest:
    case Type::SendTestEmailRequest:
    case Type::UserSelfRegistrationOptionsRequest:
    case Type::SetUserSelfRegistrationOptionsRequest:
    case Type::BroadcastTextMessageRequest:
    case Type::ImportUsersRequest:
        // One admin watcher covers the whole group and receives only the requester, since none of
        // these checks depends on a room or user named in the message.
        return permissionCheckerWatch<AdminActionPermissionWatcher>(userId, engine);

    // Reading a room's content.
    case Type::TextMessagePagesRequest:
        // Each of the read cases passes the room id taken from the request itself, then the
        // requester and the engine.
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(
            permissionCheckerAs<TextMessagePagesRequest>(message).roomId(), userId, engine);
    case Type::TextMessageIdToLastModifiedRequest:
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(
            permissionCheckerAs<TextMessageIdToLastModifiedRequest>(message).roomId(), userId, engine);
    case Type::AttachmentPagesRequest:
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(
            permissionCheckerAs<AttachmentPagesRequest>(message).roomId(), userId, engine);
    case Type::AttachmentIdToLastModifiedRequest:
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(
            permissionCheckerAs<AttachmentIdToLastModifiedRequest>(message).roomId(), userId, engine);
    case Type::LatestTextMessagesInRoomRequest:
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(
            permissionCheckerAs<LatestTextMessagesInRoomRequest>(message).roomId(), userId, engine);
    case Type::TextMessagesInRoomRequest:
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(
            permissionCheckerAs<TextMessagesInRoomRequest>(message).roomId(), userId, engine);
    // Asking a room's screen sharer for a key frame is watching the room.
    case Type::KeyFrameForScreenSharingRequiredRequest:
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(
            permissionCheckerAs<KeyFrameForScreenSharingRequiredRequest>(message).roomId(), userId, engine);
    // A reaction needs the right to read the message's room.
    case Type::SetTextMessageUserReactionRequest: {
        // A reaction names only a text message, so the room has to come from the stored record.
        const auto &request = permissionCheckerAs<SetTextMessageUserReactionRequest>(message);
        // The lookup goes by the id sent in the request. The room checked below is the stored
        // message's room, not any value the client could choose.
        const TextMessage stored = engine->textMessageEngine()->findTextMessageByTextMessageId(request.textMessageId());
        // An unknown id is denied with a not-found engine error before any watcher runs, so the
        // reply names the missing message rather than a permission refusal.
        if (stored.isNull())
            return Permission(false, EngineError::textMessageNotFound(request.textMessageId()));
        // From here on the rule is exactly the one for reading that room.
        return permissionCheckerWatch<ReadRoomContentPermissionWatcher>(stored.roomId(), userId, engine);
    }

    // Attachments.
    case Type::AppendAttachmentChunkRequest:
        // The four upload cases share one watcher keyed by the attachment id alone. Appending
        // chunks, changing state, setting the checksum and setting the thumbnail are all judged
        // the same way.
        return permissionCheckerWatch<UploadAttachmentPermissionWatcher>(
            permissionCheckerAs<AppendAttachmentChunkRequest>(message).attachmentId(), userId, engine);
    case Type::UpdateAttachmentStateRequest:
        return permissionCheckerWatch<UploadAttachmentPermissionWatcher>(
            permissionCheckerAs<UpdateAttachmentStateRequest>(message).attachmentId(), userId, engine);
    case Type::SetAttachmentFileChecksumRequest:
        return permissionCheckerWatch<UploadAttachmentPermissionWatcher>(
            permissionCheckerAs<SetAttachmentFileChecksumRequest>(message).attachmentId(), userId, engine);
    case Type::SetAttachmentThumbnailRequest:
        return permissionCheckerWatch<UploadAttachmentPermissionWatcher>(
            permissionCheckerAs<SetAttachmentThumbnailRequest>(message).attachmentId(), userId, engine);
    // File info, chunks, thumbnails, the attachment list and checksum progress use the download
    // watcher.
    case Type::AttachmentFileInfoRequest:
        return permissionCheckerWatch<DownloadAttachmentPermissionWatcher>(
            permissionCheckerAs<AttachmentFileInfoRequest>(message).attachmentId(), userId, engine);
    // Its progress goes to the attachment's room: only from someone who may read there.
    case Type::AttachmentChecksumCalculationProgressBroadcast:
        return permissionCheckerWatch<DownloadAttachmentPermissionWatcher>(
            permissionCheckerAs<AttachmentChecksumCalculationProgressBroadcast>(message).attachmentId(), userId,
            engine);
    case Type::AttachmentChunkRequest:
        return permissionCheckerWatch<DownloadAttachmentPermissionWatcher>(
            permissionCheckerAs<AttachmentChunkRequest>(message).attachmentId(), userId, engine);
    case Type::AttachmentThumbnailRequest:
        return permissionCheckerWatch<DownloadAttachmentPermissionWatcher>(
            permissionCheckerAs<AttachmentThumbnailRequest>(message).attachmentId(), userId, engine);
    case Type::AttachmentsRequest:
        // The set of ids is turned into a list of values and the watcher judges all of them in one
        // call. An empty set still reaches the watcher; its result there is decided inside the
        // watcher.
        return permissionCheckerWatch<DownloadAttachmentPermissionWatcher>(
            permissionCheckerAs<AttachmentsRequest>(message).attachmentIds().values(), userId, engine);
    case Type::RenameAttachmentRequest:
        // Renaming and deleting share one watcher keyed by the attachment id.
        return permissionCheckerWatch<RenameOrDeleteAttachmentPermissionWatcher>(
            permissionCheckerAs<RenameAttachmentRequest>(message).attachmentId(), userId, engine);
    case Type::DeleteAttachmentRequest:
        return permissionCheckerWatch<RenameOrDeleteAttachmentPermissionWatcher>(
            permissionCheckerAs<DeleteAttachmentRequest>(message).attachmentId(), userId, engine);
    case Type::MoveAttachmentToAnotherTextMessageRequest: {
        const auto &request = permissionCheckerAs<MoveAttachmentToAnotherTextMessageRequest>(message);
        // Both the attachment being moved and the destination message are given, so the watcher
        // can weigh the source and the destination together.
        return permissionCheckerWatch<MoveAttachmentToAnotherTextMessagePermissionWatcher>(
            request.attachmentIdToBeMoved(), request.textMessageIdToMoveInto(), userId, engine);
    }

    // Users.
    case Type::SetUserPasswordRequest:
        // The watcher gets the target user from the request first, then the requester, so changing
        // one's own password and another user's both go through it.
        return permissionCheckerWatch<SetUserPasswordPermissionWatcher>(
            permissionCheckerAs<SetUserPasswordRequest>(message).userId(), userId, engine);
    case Type::SetUserProfileFieldsRequest:
        // Profile fields and the picture are judged by the same profile-update watcher for the
        // target user.
        return permissionCheckerWatch<UpdateUserProfilePermissionWatcher>(
            permissionCheckerAs<SetUserProfileFieldsRequest>(message).userId(), userId, engine);
    case Type::SetUserPictureRequest:
        return permissionCheckerWatch<UpdateUserProfilePermissionWatcher>(
            permissionCheckerAs<SetUserPictureRequest>(message).userId(), userId, engine);
    case Type::SetUserAdminRoleRequest: {
        const auto &request = permissionCheckerAs<SetUserAdminRoleRequest>(message);
        // The requested admin flag is passed between the two user ids, so granting and revoking
        // the role can be judged differently.
        return permissionCheckerWatch<SetUserAdminRolePermissionWatcher>(request.userId(), userId, request.isAdmin(),
                                                                         engine);
    }
    case Type::SetUserStatusRequest: {
        const auto &request = permissionCheckerAs<SetUserStatusRequest>(message);
        // The watcher gets every defined status value next to the requested one, along with the
        // target and the requester.
        return permissionCheckerWatch<SetUserStatusPermissionWatcher>(request.userId(), UserStatus::allValues(),
                                                                      request.userStatus(), userId, engine);
    }
    case Type::SearchUserRequest:
        // Only the requester is judged; the search terms play no part in the decision.
        return permissionCheckerWatch<SearchUserPermissionWatcher>(userId, engine);
    case Type::RenewWebApiAccessTokenRequest:
        // The target is the user whose token is to be renewed, which may differ from the
        // requester.
        return permissionCheckerWatch<CanRenewWebApiAccessTokenPermissionWatcher>(
            permissionCheckerAs<RenewWebApiAccessTokenRequest>(message).targetUserId(), userId, engine);

    // Rooms: membership, deletion and one's own flags.
    case Type::DeleteRoomRequest:
        // Deleting a room and clearing its chat history are decided by the same delete-room
        // watcher.
        return permissionCheckerWatch<DeleteRoomPermissionWatcher>(
            permissionCheckerAs<DeleteRoomRequest>(message).roomId(), userId, engine);
    case Type::ClearChatHistoryRequest:
        return permissionCheckerWatch<DeleteRoomPermissionWatcher>(
            permissionCheckerAs<ClearChatHistoryRequest>(message).roomId(), userId, engine);
    case Type::SetRoomArchivedRequest:
        // Archiving, pinning and muting share one watcher keyed by the room id alone. The flag's
        // new value is not passed.
        return permissionCheckerWatch<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(
            permissionCheckerAs<SetRoomArchivedRequest>(message).roomId(), userId, engine);
    case Type::SetRoomPinnedRequest:
        return permissionCheckerWatch<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(
            permissionCheckerAs<SetRoomPinnedRequest>(message).roomId(), userId, engine);
    case Type::SetRoomNotificationsMutedRequest:
        return permissionCheckerWatch<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(
            permissionCheckerAs<SetRoomNotificationsMutedRequest>(message).roomId(), userId, engine);
    case Type::AddUserToPublicRoomRequest: {
        const auto &request = permissionCheckerAs<AddUserToPublicRoomRequest>(message);
        // Target user first, then the room, then the requester.
        return permissionCheckerWatch<AddUserToPublicRoomPermissionWatcher>(request.userId(), request.roomId(), userId,
                                                                            engine);
    }
    case Type::AddUserToPublicRoomsRequest: {
        const auto &request = permissionCheckerAs<AddUserToPublicRoomsRequest>(message);
        // The room id set becomes a list, so adding one user to several rooms is judged in a
        // single watcher call.
        return permissionCheckerWatch<AddUserToPublicRoomsPermissionWatcher>(
            request.userId(), request.roomIds().values(), userId, engine);
    }
    case Type::RemoveUserFromPublicRoomRequest: {
        const auto &request = permissionCheckerAs<RemoveUserFromPublicRoomRequest>(message);
        // Argument order matches the single-room add above: target user, room, requester.
        return permissionCheckerWatch<RemoveUserFromPublicRoomPermissionWatcher>(request.userId(), request.roomId(),
                                                                                 userId, engine);
    }

    // Calls, nudges and screens.
    case Type::StartCallRequest:
        // Starting a call, sending a nudge and sending screen frames each have their own watcher
        // keyed by the room id in the request.
        return permissionCheckerWatch<CanCallPermissionWatcher>(permissionCheckerAs<StartCallRequest>(message).roomId(),
                                                                userId, engine);
    case Type::SendNudgeRequest:
        return permissionCheckerWatch<CanSendNudgePermissionWatcher>(
            permissionCheckerAs<SendNudgeRequest>(message).roomId(), userId, engine);
    case Type::SendScreenVideoFrameRequest:
        return permissionCheckerWatch<ShareScreenPermissionWatcher>(
            permissionCheckerAs<SendScreenVideoFrameRequest>(message).roomId(), userId, engine);

    case Type::TypingStateBroadcast:
        // Typing is allowed only where the requester could post a message. The boolean, which
        // CreateTextMessageRequest fills from isInDiscussion, is fixed to false here.
        return permissionCheckerWatch<CreateTextMessagePermissionWatcher>(
            permissionCheckerAs<TypingStateBroadcast>(message).roomId(), false, userId, engine);
    case Type::CreatePublicRoomRequest:
        // Needs no room id, since the room does not exist yet; only the requester is judged.
        return permissionCheckerWatch<CreatePublicRoomPermissionWatcher>(userId, engine);
    case Type::RenamePublicRoomRequest:
        // Renaming a room and all the room-settings requests below share the public-room
        // moderation watcher for the given room.
        return permissionCheckerWatch<ModeratePublicRoomPermissionWatcher>(
            permissionCheckerAs<RenamePublicRoomRequest>(message).roomId(), userId, engine);
    case Type::SetSpecificRoomPermissionsRequest:
        return permissionCheckerWatch<ModeratePublicRoomPermissionWatcher>(
            permissionCheckerAs<SetSpecificRoomPermissionsRequest>(message).roomId(), userId, engine);
    case Type::SetPersonalRoomPermissionsRequest:
        return permissionCheckerWatch<ModeratePublicRoomPermissionWatcher>(
            permissionCheckerAs<SetPersonalRoomPermissionsRequest>(message).roomId(), userId, engine);
    case Type::SetAutoAddNewUsersToRoomRequest:
        return permissionCheckerWatch<ModeratePublicRoomPermissionWatcher>(
            permissionCheckerAs<SetAutoAddNewUsersToRoomRequest>(message).roomId(), userId, engine);
    case Type::SetCanUsersSelfAddToRoomRequest:
        return permissionCheckerWatch<ModeratePublicRoomPermissionWatcher>(
            permissionCheckerAs<SetCanUsersSelfAddToRoomRequest>(message).roomId(), userId, engine);
    case Type::SetCanUsersSelfRemoveFromRoomRequest:
        return permissionCheckerWatch<ModeratePublicRoomPermissionWatcher>(
            permissionCheckerAs<SetCanUsersSelfRemoveFromRoomRequest>(message).roomId(), userId, engine);
    case Type::CreatePrivateRoomRequest:
        // The watcher receives the user id carried in the request as well as the requester's.
        return permissionCheckerWatch<CreatePrivateRoomPermissionWatcher>(
            permissionCheckerAs<CreatePrivateRoomRequest>(message).userId(), userId, engine);
    case Type::SetPublicRoomModeratorRequest: {
        const auto &request = permissionCheckerAs<SetPublicRoomModeratorRequest>(message);
        // Room, target user and the requested moderator flag are all passed, so adding and
        // removing a moderator go through one watcher.
        return permissionCheckerWatch<SetPublicRoomModeratorPermissionWatcher>(
            request.roomId(), request.targetUserId(), request.isModerator(), userId, engine);
    }
    case Type::DeleteTextMessageRequest:
        // Deleting is judged by the message id only; the watcher works out the room and owner.
        return permissionCheckerWatch<DeleteTextMessagePermissionWatcher>(
            permissionCheckerAs<DeleteTextMessageRequest>(message).textMessageId(), userId, engine);
    case Type::SetIssueAssigneesRequest:
        // Assignees, priority, issue type and issue status all use the issue-property watcher
        // keyed by the message id.
        return permissionCheckerWatch<SetIssuePropertyPermissionWatcher>(
            permissionCheckerAs<SetIssueAssigneesRequest>(message).textMessageId(), userId, engine);
    case Type::SetTextMessagePriorityRequest:
        return permissionCheckerWatch<SetIssuePropertyPermissionWatcher>(
            permissionCheckerAs<SetTextMessagePriorityRequest>(message).textMessageId(), userId, engine);
    case Type::SetIssueTypeRequest:
        return permissionCheckerWatch<SetIssuePropertyPermissionWatcher>(
            permissionCheckerAs<SetIssueTypeRequest>(message).textMessageId(), userId, engine);
    case Type::SetIssueStatusRequest:
        return permissionCheckerWatch<SetIssuePropertyPermissionWatcher>(
            permissionCheckerAs<SetIssueStatusRequest>(message).textMessageId(), userId, engine);
    case Type::SetTextMessageTypeRequest: {
        const auto &request = permissionCheckerAs<SetTextMessageTypeRequest>(message);
        // Changing a message's type passes the new type, while the meeting time change below
        // passes none.
        return permissionCheckerWatch<UpdateTextMessagePermissionWatcher>(request.textMessageId(),
                                                                          request.textMessageType(), userId, engine);
    }
    case Type::SetMeetingDateTimeDurationRequest:
        return permissionCheckerWatch<UpdateTextMessagePermissionWatcher>(
            permissionCheckerAs<SetMeetingDateTimeDurationRequest>(message).textMessageId(), userId, engine);
    case Type::ClonePublicRoomRequest:
        // The room to be cloned is the one judged, not a room id of the new copy.
        return permissionCheckerWatch<ClonePublicRoomPermissionWatcher>(
            permissionCheckerAs<ClonePublicRoomRequest>(message).roomIdToBeCloned(), userId, engine);

    case Type::CreateTextMessageRequest: {
        const auto &request = permissionCheckerAs<CreateTextMessageRequest>(message);
        // Example: parent id 0 or -1 gives false, a top-level message; parent id 42 gives true, a
        // reply in a discussion.
        const bool isInDiscussion = request.parentTextMessageId() > 0;
        // A message without text carries attachments: sending files there
        // must be allowed as well.
        if (request.text().isEmpty()) {
            // This check runs first, so a room that forbids files refuses an empty message even
            // where plain text would be allowed.
            const Permission files = permissionCheckerWatch<CreateAttachmentWithNewTextMessagePermissionWatcher>(
                request.roomId(), isInDiscussion, userId, engine);
            // The file denial is returned as it is, with its own reason, and the text check is
            // skipped.
            if (!files.isGranted())
                return files;
        }
        // The static decide is used instead of the watch helper. It also takes the requested
        // message type, so the room's rules for that type apply.
        return CreateTextMessagePermissionWatcher::decide(request.roomId(), isInDiscussion,
                                                          request.textMessageType(), userId, engine);
    }
    case Type::UpdateTextMessageRequest: {
        const auto &request = permissionCheckerAs<UpdateTextMessageRequest>(message);
        // The stored message is needed to compare its current type with the one requested.
        const TextMessage stored = engine->textMessageEngine()->findTextMessageByTextMessageId(request.textMessageId());
        // A missing message is reported as not found, the same way as for reactions.
        if (stored.isNull())
            return Permission(false, EngineError::textMessageNotFound(request.textMessageId()));
        // Same type: only the right to edit the message is checked. Example: stored type equal to
        // requested type uses the short form; any other requested type uses the long form, which
        // also judges the new type.
        if (stored.textMessageType() == request.textMessageType())
            return permissionCheckerWatch<UpdateTextMessagePermissionWatcher>(request.textMessageId(), userId, engine);
        return permissionCheckerWatch<UpdateTextMessagePermissionWatcher>(request.textMessageId(),
                                                                          request.textMessageType(), userId, engine);
    }
    case Type::CreateAttachmentRequest: {
        const auto &request = permissionCheckerAs<CreateAttachmentRequest>(message);
        // The message the handler attaches to, the requester's own for -1.
        const TextMessage target = attachmentTargetTextMessage(request, userId, engine);
        // When the target cannot be resolved, the error names the id from the request, which may
        // be -1.
        if (target.isNull())
            return Permission(false, EngineError::textMessageNotFound(request.textMessageId()));
        // The requester's own message that was just sent to carry files (no
        // text, or created moments ago) takes the files as part of sending it;
        // any other message is added to, which needs the right to change it.
        const bool isOwnNewMessage =
            target.userId() == userId
            && (target.text().isEmpty()
                || QDateTime::currentMSecsSinceEpoch() - target.createdUtcMillis() <= kNewTextMessageWindowMillis);
        // Example: the requester's message created at 10000 ms with text, checked at 22000, is
        // 12000 ms old, within the 15000 window, so it counts as new. At 26000 it is 16000 ms old
        // and falls to the existing-message watcher. Exactly 15000 still counts as new. A message
        // by someone else is never treated as new.
        if (isOwnNewMessage)
            return permissionCheckerWatch<CreateAttachmentWithNewTextMessagePermissionWatcher>(
                target.roomId(), target.isInDiscussion(), userId, engine);
        // Adding to an older or foreign message is judged by that message's id alone.
        return permissionCheckerWatch<CreateAttachmentForExistingTextMessagePermissionWatcher>(target.textMessageId(),
                                                                                              userId, engine);
    }
    case Type::UserSessionInfosRequest: {
        const auto &request = permissionCheckerAs<UserSessionInfosRequest>(message);
        // The requester's own sessions are always visible. Only when another user is asked for
        // does the engine look up the requester's user record, through the short-circuit.
        if (request.userId() == userId || engine->userEngine()->findUserByUserId(userId).isAdmin())
            return permissionCheckerGranted();
        // The denial carries no reason text.
        return Permission(false);
    }

    // Reached by any type with no case above, including pre-login requests other than the one
    // listed in the granted group.
    default: {
        // Responses, events, pre-login requests and unknown types. Only the
        // log-safe text is used: the reason is logged by the caller as well.
        const QString text = QStringLiteral("Unexpected NetworkMessage: ") + message.toLogString();
        // noquote keeps the log line free of the quotes QDebug would add around the string.
        qWarning().noquote() << text;
        // The same text goes back as the denial reason, prefixed with PermissionManager.
        return Permission(false, QStringLiteral("PermissionManager: ") + text);
    }
    }
}

} // namespace network_message_processor_impl
