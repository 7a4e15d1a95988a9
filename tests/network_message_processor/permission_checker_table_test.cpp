/*
 * Checks one table of message types against PermissionChecker. Each row builds a fresh message and
 * names two requesters: one who must be granted it, and one who must be refused it with an exact
 * refusal text. The parameterised test runs every row on the shared watcher fixture, after SetUp
 * has added one attachment to kMainMessage, and asks a new checker for each requester. Rows
 * refused to nobody are checked instead against kUnknownUser and kSuspendedAdmin. A second test
 * sends each sample message whose type has no row to the checker as kAdmin and expects the
 * unknown-message refusal, so the table and the types the checker handles must change together.
 */
#include "client_server_protocol/administration_and_options/delete_server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/directory_server_options_request.h"
#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_request.h"
#include "client_server_protocol/administration_and_options/import_users_request.h"
#include "client_server_protocol/administration_and_options/push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/send_test_email_request.h"
#include "client_server_protocol/administration_and_options/server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/set_directory_server_options_request.h"
#include "client_server_protocol/administration_and_options/set_push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/set_server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/set_smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/set_user_admin_role_request.h"
#include "client_server_protocol/administration_and_options/set_user_self_registration_options_request.h"
#include "client_server_protocol/administration_and_options/simulate_server_crash_request.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/test_push_notification_request.h"
#include "client_server_protocol/administration_and_options/user_self_registration_options_request.h"
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "client_server_protocol/attachment/append_attachment_chunk_request.h"
#include "client_server_protocol/attachment/attachment_checksum_calculation_progress_broadcast.h"
#include "client_server_protocol/attachment/attachment_chunk_request.h"
#include "client_server_protocol/attachment/attachment_file_info_request.h"
#include "client_server_protocol/attachment/attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/attachment/delete_attachment_request.h"
#include "client_server_protocol/attachment/move_attachment_to_another_text_message_request.h"
#include "client_server_protocol/attachment/rename_attachment_request.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/attachment/set_attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/update_attachment_state_request.h"
#include "client_server_protocol/media/accept_call_request.h"
#include "client_server_protocol/media/camera_snapshot_broadcast.h"
#include "client_server_protocol/media/end_call_request.h"
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_request.h"
#include "client_server_protocol/media/notify_screen_sharing_finished_command.h"
#include "client_server_protocol/media/remote_user_input_event.h"
#include "client_server_protocol/media/send_nudge_request.h"
#include "client_server_protocol/media/send_screen_video_frame_request.h"
#include "client_server_protocol/media/set_remote_control_enabled_request.h"
#include "client_server_protocol/media/set_user_intercom_summary_request.h"
#include "client_server_protocol/media/start_call_request.h"
#include "client_server_protocol/media/svc_video_frame_event_confirmation_command.h"
#include "client_server_protocol/media/transmit_svc_video_frame_request.h"
#include "client_server_protocol/media/transmit_video_frame_request.h"
#include "client_server_protocol/media/user_intercom_summaries_request.h"
#include "client_server_protocol/permissions/basic_global_permissions_request.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_global_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_global_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_room_permissions_request.h"
#include "client_server_protocol/permissions/set_specific_room_permissions_request.h"
#include "client_server_protocol/room/accept_invite_request.h"
#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_request.h"
#include "client_server_protocol/room/clear_chat_history_request.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/room/create_private_room_request.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/decline_invite_request.h"
#include "client_server_protocol/room/delete_room_request.h"
#include "client_server_protocol/room/remove_user_from_public_room_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/send_invite_request.h"
#include "client_server_protocol/room/set_auto_add_new_users_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_add_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_remove_from_room_request.h"
#include "client_server_protocol/room/set_public_room_moderator_request.h"
#include "client_server_protocol/room/set_room_archived_request.h"
#include "client_server_protocol/room/set_room_notifications_muted_request.h"
#include "client_server_protocol/room/set_room_pinned_request.h"
#include "client_server_protocol/session/delete_user_session_request.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/session/ping_scores_request.h"
#include "client_server_protocol/session/ping_times_request.h"
#include "client_server_protocol/session/presence_statuses_request.h"
#include "client_server_protocol/session/renew_web_api_access_token_request.h"
#include "client_server_protocol/session/set_idle_state_request.h"
#include "client_server_protocol/session/set_presence_status_request.h"
#include "client_server_protocol/session/set_push_notification_encryption_key_request.h"
#include "client_server_protocol/session/set_user_session_settings_request.h"
#include "client_server_protocol/session/set_voip_device_token_request.h"
#include "client_server_protocol/session/user_session_infos_request.h"
#include "client_server_protocol/synchronisation/attachment_id_to_last_modified_request.h"
#include "client_server_protocol/synchronisation/attachment_pages_request.h"
#include "client_server_protocol/synchronisation/attachment_summary_checksums_request.h"
#include "client_server_protocol/synchronisation/text_message_id_to_last_modified_request.h"
#include "client_server_protocol/synchronisation/text_message_pages_request.h"
#include "client_server_protocol/synchronisation/text_message_summary_checksums_request.h"
#include "client_server_protocol/text_message/broadcast_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/set_issue_assignees_request.h"
#include "client_server_protocol/text_message/set_issue_status_request.h"
#include "client_server_protocol/text_message/set_issue_type_request.h"
#include "client_server_protocol/text_message/set_meeting_date_time_duration_request.h"
#include "client_server_protocol/text_message/set_text_message_priority_request.h"
#include "client_server_protocol/text_message/set_text_message_type_request.h"
#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/text_message/text_messages_request.h"
#include "client_server_protocol/text_message/typing_state_broadcast.h"
#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/user/create_user_request.h"
#include "client_server_protocol/user/is_user_name_available_request.h"
#include "client_server_protocol/user/search_user_request.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/user/set_user_picture_request.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "client_server_protocol/user/user_picture_request.h"
#include "client_server_protocol/user/user_pictures_checksum_request.h"
#include "client_server_protocol/user/user_thumbnails_request.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"

#include "../client_server_protocol/network_message_samples.h"
#include "../permission_watchers/watcher_fixture.h"

#include "network_message_processor/permission_checker.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/text_message/date_time_duration.h"
#include "persistent_data_entities/text_message/issue_status.h"
#include "persistent_data_entities/text_message/issue_type.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_priority.h"
#include "persistent_data_entities/text_message/text_message_type.h"
#include "persistent_data_entities/user/user_picture_properties.h"

#include <QtCore/QSet>

#include <functional>
#include <memory>
#include <string>

namespace permission_checker_table_test {

using namespace permission_watchers_test;
namespace csp = client_server_protocol;
using network_message_processor_impl::PermissionChecker;

using MessageFactory = std::function<std::unique_ptr<csp::NetworkMessage>()>;

// Refused to nobody: granted to every user, one who does not exist included.
constexpr qint64 kNobody = 0;

// One row of the checker's table: the message, a user it grants it to, a user
// it refuses it to and the text that user reads.
struct TableRow
{
    // Called each time a message is needed, so every decision and every name lookup gets its own
    // new message. Holding a factory instead of the message keeps TableRow copyable, which
    // testing::ValuesIn needs; a std::unique_ptr member would not allow that.
    MessageFactory message;
    // Requester whose decision must read exactly "Permission granted.".
    qint64 allowed;
    // Requester whose decision must equal refusal. kNobody switches the test to checking
    // kUnknownUser and kSuspendedAdmin instead, and refusal is then never read.
    qint64 refused;
    // Full text of the Permission's toString(), prefix included, compared character for character,
    // so any changed wording in the checker or the engine fails the row.
    std::string refusal;
};

// gtest finds this overload by argument-dependent lookup in the row's namespace and uses it to
// print a failing parameter; without it the row would be printed as raw bytes. Printing builds one
// message just to read its type name.
void PrintTo(const TableRow &row, std::ostream *out)
{
    *out << row.message()->type().name().toStdString();
}

// Deduces Args from the call and copies each argument into the returned closure, so one set of
// constructor arguments serves every later call and each call constructs a new Message from its
// own copies; the arguments must therefore be copyable.
template<typename Message, typename... Args>
MessageFactory make(Args... args)
{
    // The pointer is converted to the base type, so rows of any message class share the one
    // MessageFactory type.
    return [=] { return std::unique_ptr<csp::NetworkMessage>(new Message(args...)); };
}

// Rows decided without a look at the message's fields.
template<typename Message>
TableRow grantedToAll()
{
    // kMember must be granted; kNobody marks the row as refused to no one, so the empty refusal is
    // never compared.
    return {make<Message>(), kMember, kNobody, std::string()};
}

// kAdmin must be granted and kMember refused with the admin-rights text. The message is
// default-constructed, so these rows hold only where the decision reads no field of the message.
template<typename Message>
TableRow adminsOnly()
{
    return {make<Message>(), kAdmin, kMember, "Permission denied: Admin rights required."};
}

// An attachment of kMember's main-thread message in the public room.
constexpr qint64 kAttachment = 200;

// The ids in these texts are fixed numbers, so the rows that use them hold only while the fixture
// keeps the same ids for the refused requesters and rooms. kNotInPrivateRoom goes with rows on
// kPrivateRoom, kNotInPublicRoom with rows whose room, message or attachment lies in the public
// room.
const std::string kNotInPrivateRoom = "Permission denied: UserToRoomRelation not found by userId=5 and roomId=20.";
const std::string kNotInPublicRoom = "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10.";
// Texts of the ownership checks: attachment rows refuse kOtherMember on kAttachment, message rows
// refuse kOtherMember on kMainMessage and kMeeting.
const std::string kNotAttachmentOwner = "Permission denied: The requester user is not the owner of this attachment.";
const std::string kNotMessageOwner = "Permission denied: Requester is not the owner of this text message.";
// Shared by the public-room settings rows, where kModerator is granted and kMember refused.
const std::string kModeratorsOnly = "Permission denied: Moderator or admin rights required.";

// WatcherFixture supplies engine() and the scene its constants name; WithParamInterface hands each
// test one TableRow through GetParam().
class PermissionCheckerTableTest : public WatcherFixture, public testing::WithParamInterface<TableRow>
{
protected:
    // The base SetUp must run first so the scene exists before the attachment is added. The
    // attachment rows name kAttachment and expect ownership or membership refusals, which
    // presupposes that the lookup by its id succeeds.
    void SetUp() override
    {
        WatcherFixture::SetUp();
        addAttachment(kAttachment, kMainMessage);
    }

    // Builds a new message and a new PermissionChecker for the requester over the fixture's engine
    // and returns the decision's text. Comparing strings lets gtest show both texts on a mismatch,
    // and no checker is reused from one requester to the next.
    std::string decide(qint64 requester)
    {
        // Kept in a local std::unique_ptr so the message outlives checkPermission, which takes it
        // by reference.
        const std::unique_ptr<csp::NetworkMessage> message = GetParam().message();
        return PermissionChecker(requester, engine()).checkPermission(*message).toString().toStdString();
    }
};

// Example: grantedToAll<LogoutRequest> gives allowed kMember and refused kNobody, so the test
// expects "Permission granted." for kMember, kUnknownUser and kSuspendedAdmin.
// adminsOnly<ServerHealthRequest> expects a grant for kAdmin and exactly "Permission denied: Admin
// rights required." for kMember.
TEST_P(PermissionCheckerTableTest, GrantsAndRefuses)
{
    // The allowed requester is checked in every row, before the branch on the refused one.
    const TableRow &row = GetParam();
    EXPECT_EQ(decide(row.allowed), "Permission granted.");
    // A row refused to nobody is also asked for a user absent from the engine and for a suspended
    // one, so its decision may depend neither on the user existing nor on the user's status.
    if (row.refused == kNobody) {
        EXPECT_EQ(decide(kUnknownUser), "Permission granted.");
        EXPECT_EQ(decide(kSuspendedAdmin), "Permission granted.");
    } else {
        EXPECT_EQ(decide(row.refused), row.refusal);
    }
}

// The rows live in a function-local static, built once on first call with initialisation that C++
// runs only once. The suite instantiation and the coverage test both call this, so they read the
// same rows. Each row must name a different message type: the coverage test reports a second one,
// and gtest rejects the duplicate test name.
const QList<TableRow> &permissionTable()
{
    using TMT = TextMessageType;
    // After the two helper groups each row gives message fields that point at the fixture's rooms,
    // messages, users or kAttachment, because those decisions look them up. For example the
    // reaction row names kMainMessage, so kOtherMember is granted and kNonMember is refused with
    // the public-room membership text.
    static const QList<TableRow> rows = {
        // Granted to everyone; their handlers check what they must.
        grantedToAll<csp::SetUserSessionSettingsRequest>(),
        grantedToAll<csp::PresenceStatusesRequest>(),
        grantedToAll<csp::UserPicturesChecksumRequest>(),
        grantedToAll<csp::UserPictureRequest>(),
        grantedToAll<csp::CameraSnapshotBroadcast>(),
        grantedToAll<csp::TextMessageSummaryChecksumsRequest>(),
        grantedToAll<csp::AttachmentSummaryChecksumsRequest>(),
        grantedToAll<csp::UsersToRoomsChartRequest>(),
        grantedToAll<csp::RoomsByRoomIdsRequest>(),
        grantedToAll<csp::UsersByUserIdsRequest>(),
        grantedToAll<csp::TextMessagesRequest>(),
        grantedToAll<csp::NotifyScreenSharingFinishedCommand>(),
        grantedToAll<csp::UserIntercomSummariesRequest>(),
        grantedToAll<csp::PingScoresRequest>(),
        grantedToAll<csp::PingTimesRequest>(),
        grantedToAll<csp::LogoutRequest>(),
        grantedToAll<csp::TransmitSvcVideoFrameRequest>(),
        grantedToAll<csp::SvcVideoFrameEventConfirmationCommand>(),
        grantedToAll<csp::RemoteUserInputEvent>(),
        grantedToAll<csp::UserThumbnailsRequest>(),
        grantedToAll<csp::IsUserNameAvailableRequest>(),
        grantedToAll<csp::EndCallRequest>(),
        grantedToAll<csp::AcceptCallRequest>(),
        grantedToAll<csp::SetVoIPDeviceTokenRequest>(),
        grantedToAll<csp::SetTextMessagesReadTimestampsRequest>(),
        grantedToAll<csp::SetPushNotificationEncryptionKeyRequest>(),
        grantedToAll<csp::BasicGlobalPermissionsRequest>(),
        grantedToAll<csp::SendInviteRequest>(),
        grantedToAll<csp::AcceptInviteRequest>(),
        grantedToAll<csp::DeclineInviteRequest>(),
        grantedToAll<csp::SetRemoteControlEnabledRequest>(),
        grantedToAll<csp::SetIdleStateRequest>(),
        grantedToAll<csp::SetPresenceStatusRequest>(),
        grantedToAll<csp::SetUserIntercomSummaryRequest>(),
        grantedToAll<csp::DeleteUserSessionRequest>(),
        grantedToAll<csp::BasicPublicRoomPermissionsRequest>(),
        grantedToAll<csp::BasicPrivateRoomPermissionsRequest>(),
        grantedToAll<csp::TransmitVideoFrameRequest>(),

        // Administrators only.
        adminsOnly<csp::CreateUserRequest>(),
        adminsOnly<csp::SetUserNameRequest>(),
        adminsOnly<csp::ServerHealthRequest>(),
        adminsOnly<csp::SimulateServerCrashRequest>(),
        adminsOnly<csp::SetBasicGlobalPermissionsRequest>(),
        adminsOnly<csp::ServerCrashReportsRequest>(),
        adminsOnly<csp::DeleteServerCrashReportsRequest>(),
        adminsOnly<csp::SetBasicPublicRoomPermissionsRequest>(),
        adminsOnly<csp::SetPersonalGlobalPermissionsRequest>(),
        adminsOnly<csp::ForceUserToChangeItsPasswordRequest>(),
        adminsOnly<csp::SetBasicPrivateRoomPermissionsRequest>(),
        adminsOnly<csp::DirectoryServerOptionsRequest>(),
        adminsOnly<csp::SetDirectoryServerOptionsRequest>(),
        adminsOnly<csp::ServerSslOptionsRequest>(),
        adminsOnly<csp::SetServerSslOptionsRequest>(),
        adminsOnly<csp::PushNotificationOptionsRequest>(),
        adminsOnly<csp::SetPushNotificationOptionsRequest>(),
        adminsOnly<csp::TestPushNotificationRequest>(),
        adminsOnly<csp::SmtpServerOptionsRequest>(),
        adminsOnly<csp::SetSmtpServerOptionsRequest>(),
        adminsOnly<csp::SendTestEmailRequest>(),
        adminsOnly<csp::UserSelfRegistrationOptionsRequest>(),
        adminsOnly<csp::SetUserSelfRegistrationOptionsRequest>(),
        adminsOnly<csp::BroadcastTextMessageRequest>(),
        adminsOnly<csp::ImportUsersRequest>(),

        // Reading a room: its members.
        {make<csp::TextMessagePagesRequest>(1, kPrivateRoom, 50), kNonMember, kOtherMember, kNotInPrivateRoom},
        {make<csp::TextMessageIdToLastModifiedRequest>(1, kPrivateRoom, EntityIdRange(0, 1000)), kNonMember,
         kOtherMember, kNotInPrivateRoom},
        {make<csp::AttachmentPagesRequest>(1, kPrivateRoom, 50), kNonMember, kOtherMember, kNotInPrivateRoom},
        {make<csp::AttachmentIdToLastModifiedRequest>(1, kPrivateRoom, EntityIdRange(0, 1000)), kNonMember,
         kOtherMember, kNotInPrivateRoom},
        {make<csp::LatestTextMessagesInRoomRequest>(1, kPrivateRoom, qint64(0), 50), kNonMember, kOtherMember,
         kNotInPrivateRoom},
        {make<csp::TextMessagesInRoomRequest>(1, kPrivateRoom, qint64(0), qint64(0), 50,
                                              csp::TextMessagesInRoomRequest::Previous),
         kNonMember, kOtherMember, kNotInPrivateRoom},
        {make<csp::KeyFrameForScreenSharingRequiredRequest>(1, kPrivateRoom, kMember), kNonMember, kOtherMember,
         kNotInPrivateRoom},
        {make<csp::SetTextMessageUserReactionRequest>(1, kMainMessage, QStringLiteral("+1")), kOtherMember, kNonMember,
         kNotInPublicRoom},

        // Attachments: uploading is their owner's, reading the room's members'.
        {make<csp::AppendAttachmentChunkRequest>(1, kAttachment, qint64(0), QByteArray("x")), kMember, kOtherMember,
         kNotAttachmentOwner},
        {make<csp::UpdateAttachmentStateRequest>(1, kAttachment, AttachmentState(AttachmentState::Initial)), kMember,
         kOtherMember, kNotAttachmentOwner},
        {make<csp::SetAttachmentFileChecksumRequest>(1, kAttachment, QByteArray(20, 'c')), kMember, kOtherMember,
         kNotAttachmentOwner},
        {make<csp::SetAttachmentThumbnailRequest>(1, kAttachment, QByteArray("jpeg")), kMember, kOtherMember,
         kNotAttachmentOwner},
        {make<csp::AttachmentFileInfoRequest>(1, kAttachment), kOtherMember, kNonMember, kNotInPublicRoom},
        {make<csp::AttachmentChecksumCalculationProgressBroadcast>(kAttachment, qint64(5)), kOtherMember, kNonMember,
         kNotInPublicRoom},
        {make<csp::AttachmentChunkRequest>(1, kAttachment, qint64(0), 10), kOtherMember, kNonMember, kNotInPublicRoom},
        {make<csp::AttachmentThumbnailRequest>(1, kAttachment), kOtherMember, kNonMember, kNotInPublicRoom},
        {make<csp::AttachmentsRequest>(1, FlatSet<qint64>{kAttachment}), kOtherMember, kNonMember, kNotInPublicRoom},
        {make<csp::RenameAttachmentRequest>(1, kAttachment, QStringLiteral("b.txt")), kMember, kOtherMember, kNotAttachmentOwner},
        {make<csp::DeleteAttachmentRequest>(1, kAttachment), kMember, kOtherMember, kNotAttachmentOwner},
        {make<csp::MoveAttachmentToAnotherTextMessageRequest>(1, kAttachment, kDiscussionMessage), kMember,
         kOtherMember, "Permission denied."},

        // Users.
        {make<csp::SetUserPasswordRequest>(1, kMember, QStringLiteral("old"), QStringLiteral("new")), kMember,
         kOtherMember, "Permission denied."},
        {make<csp::SetUserProfileFieldsRequest>(1, kMember, UserProperties()), kMember, kOtherMember, "Permission denied."},
        {make<csp::SetUserPictureRequest>(1, kMember, QByteArray("png"), UserPictureProperties()), kMember,
         kOtherMember, "Permission denied."},
        {make<csp::SetUserAdminRoleRequest>(1, kMember, true), kAdmin, kModerator, "Permission denied."},
        {make<csp::SetUserStatusRequest>(1, kSuspendedAdmin, UserStatus(UserStatus::Active)), kAdmin, kMember, "Permission denied."},
        {make<csp::SearchUserRequest>(1, QStringLiteral("u")), kMember, kSuspendedAdmin, "Permission denied: UserStatus must be active."},
        {make<csp::RenewWebApiAccessTokenRequest>(1, kMember, qint64(0)), kMember, kOtherMember, "Permission denied."},

        // Rooms.
        {make<csp::DeleteRoomRequest>(1, kPublicRoom), kAdmin, kMember, "Permission denied: Unhandled RoomType:Public."},
        {make<csp::ClearChatHistoryRequest>(1, kPublicRoom, qint64(1000)), kAdmin, kMember, "Permission denied: Unhandled RoomType:Public."},
        {make<csp::SetRoomArchivedRequest>(1, kPrivateRoom, true), kMember, kOtherMember, "Permission denied."},
        {make<csp::SetRoomPinnedRequest>(1, kPrivateRoom, true), kMember, kOtherMember, "Permission denied."},
        {make<csp::SetRoomNotificationsMutedRequest>(1, kPrivateRoom, true), kMember, kOtherMember, "Permission denied."},
        {make<csp::AddUserToPublicRoomRequest>(1, kNonMember, kPublicRoom), kModerator, kMember, "Permission denied."},
        {make<csp::AddUserToPublicRoomsRequest>(1, kNonMember, FlatSet<qint64>{kPublicRoom}), kModerator, kMember,
         "Permission denied."},
        {make<csp::RemoveUserFromPublicRoomRequest>(1, kOtherMember, kPublicRoom), kModerator, kMember, "Permission denied."},
        {make<csp::CreatePublicRoomRequest>(1, QStringLiteral("R")), kMember, kSuspendedAdmin, "Permission denied: User status must be active."},
        {make<csp::RenamePublicRoomRequest>(1, kPublicRoom, QStringLiteral("New")), kModerator, kMember, kModeratorsOnly},
        {make<csp::SetSpecificRoomPermissionsRequest>(1, kPublicRoom, RoomPermissions()), kModerator, kMember, kModeratorsOnly},
        {make<csp::SetPersonalRoomPermissionsRequest>(1, kMember, kPublicRoom, RoomPermissions()), kModerator, kMember,
         kModeratorsOnly},
        {make<csp::SetAutoAddNewUsersToRoomRequest>(1, kPublicRoom, true), kModerator, kMember, kModeratorsOnly},
        {make<csp::SetCanUsersSelfAddToRoomRequest>(1, kPublicRoom, true), kModerator, kMember, kModeratorsOnly},
        {make<csp::SetCanUsersSelfRemoveFromRoomRequest>(1, kPublicRoom, true), kModerator, kMember, kModeratorsOnly},
        {make<csp::CreatePrivateRoomRequest>(1, kOtherMember), kMember, kSuspendedAdmin, "Permission denied: UserStatus must be active."},
        {make<csp::SetPublicRoomModeratorRequest>(1, kPublicRoom, kMember, true), kModerator, kMember, "Permission denied: Room moderator or Admin privilege required."},
        {make<csp::ClonePublicRoomRequest>(1, kPublicRoom, QStringLiteral("Copy")), kMember, kNonMember, kNotInPublicRoom},

        // Calls, nudges and screens.
        {make<csp::StartCallRequest>(1, QByteArray("call"), kPublicRoom, kOtherMember), kMember, kNonMember, "Permission denied."},
        {make<csp::SendNudgeRequest>(1, kPrivateRoom, FlatSet<qint64>{kNonMember}), kMember, kOtherMember, "Permission denied."},
        {make<csp::SendScreenVideoFrameRequest>(1, kPublicRoom, QByteArray("frame")), kMember, kNonMember, "Permission denied."},

        // Writing in a room and changing its messages.
        {make<csp::TypingStateBroadcast>(kMember, kPublicRoom, true, qint64(-1)), kMember, kNonMember, "Permission denied."},
        {make<csp::CreateTextMessageRequest>(1, kPrivateRoom, qint64(0), TMT(TMT::Regular),
                                             TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"),
                                             QByteArray()),
         kMember, kOtherMember, "Permission denied."},
        {make<csp::UpdateTextMessageRequest>(1, kMainMessage, TMT(TMT::Regular),
                                             TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"),
                                             QByteArray()),
         kMember, kOtherMember, kNotMessageOwner},
        {make<csp::DeleteTextMessageRequest>(1, kMainMessage), kMember, kOtherMember, kNotMessageOwner},
        {make<csp::SetTextMessageTypeRequest>(1, kMainMessage, TMT(TMT::Issue)), kMember, kOtherMember, kNotMessageOwner},
        {make<csp::SetMeetingDateTimeDurationRequest>(1, kMeeting, DateTimeDuration(1000, 60000)), kMember,
         kOtherMember, kNotMessageOwner},
        {make<csp::SetIssueAssigneesRequest>(1, kIssue, FlatSet<qint64>{kOtherMember}), kModerator, kNonMember, kNotInPublicRoom},
        {make<csp::SetTextMessagePriorityRequest>(1, kIssue, TextMessagePriority(TextMessagePriority::High)),
         kModerator, kNonMember, kNotInPublicRoom},
        {make<csp::SetIssueTypeRequest>(1, kIssue, IssueType(IssueType::Bug)), kModerator, kNonMember, kNotInPublicRoom},
        {make<csp::SetIssueStatusRequest>(1, kIssue, IssueStatus(IssueStatus::Done)), kModerator, kNonMember, kNotInPublicRoom},
        {make<csp::CreateAttachmentRequest>(1, kPublicRoom, kMainMessage, QStringLiteral("a.txt"), qint64(3)), kMember,
         kOtherMember, "Permission denied: Requester is not the owner of this text message."},
        {make<csp::UserSessionInfosRequest>(1, kOtherMember), kAdmin, kMember, "Permission denied."},
    };
    return rows;
}

// testing::ValuesIn copies every row into the suite. The name generator turns each row into a test
// named after its message type, so gtest's rule that parameter names be unique and made of
// letters, digits and underscores falls on the type names.
INSTANTIATE_TEST_SUITE_P(EveryRow, PermissionCheckerTableTest, testing::ValuesIn(permissionTable()),
                         [](const testing::TestParamInfo<TableRow> &info) {
                             // Builds a message only to read its type name.
                             return info.param.message()->type().name().toStdString();
                         });

// The table is the checker's whole list: every other message a client could
// send is refused as one the checker does not know, so a row the checker
// gains without a row here fails, and so does a row it loses.
using PermissionCheckerTableScene = WatcherFixture;

// Uses the plain fixture without the attachment: the sample messages are asked about only by type,
// and the expected refusal names no entity.
TEST_F(PermissionCheckerTableScene, CoversEveryMessageTheCheckerKnows)
{
    // Type ids as integers, so a QSet can hold them.
    QSet<int> tableTypes;
    for (const TableRow &row : permissionTable()) {
        const int type = row.message()->type().toInt();
        // Checked before the insert, so the second row of a type fails and prints its id.
        EXPECT_FALSE(tableTypes.contains(type)) << "twice: " << type;
        tableTypes.insert(type);
    }
    // Counts the sample messages left outside the table.
    int others = 0;
    // Each sample whose type has a row is skipped; every other one is asked about as kAdmin, who
    // passes the admin-only rows, so a refusal cannot come from missing admin rights, and the
    // reason prefix shows it is the unknown-message one.
    for (const auto &message : network_message_samples::nullMessages()) {
        if (tableTypes.contains(message->type().toInt())) {
            continue;
        }
        ++others;
        // Names the message type in any failure inside this iteration.
        SCOPED_TRACE(message->type().name().toStdString());
        const Permission permission = PermissionChecker(kAdmin, engine()).checkPermission(*message);
        // The reason is streamed on failure, so a refusal with the wrong text shows what the
        // checker actually said.
        EXPECT_FALSE(permission.isGranted());
        EXPECT_TRUE(permission.reason().startsWith(QStringLiteral("PermissionManager: Unexpected NetworkMessage: ")))
            << permission.reason().toStdString();
    }
    // Guards against the loop passing with nothing to check, as it would if the sample list were
    // empty or the table covered all of it.
    EXPECT_GT(others, 100);
}

} // namespace permission_checker_table_test
