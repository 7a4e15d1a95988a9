/*
 * Checks PermissionChecker decision by decision on the shared watcher fixture. A parameterised
 * suite gives each named case a requester, a message factory and the exact decision text; scene
 * tests first change the basic public-room permissions or add messages, then ask. One scene test
 * builds by hand, for each case, the permission watcher that should decide it and requires the
 * checker's Permission to equal that watcher's. Others cover messages without text, the choice
 * between attaching a file to a new or an existing message, and how messages the checker does not
 * handle are refused, logged and kept free of passwords. Every check uses a new checker.
 */
#include "../permission_watchers/watcher_fixture.h"

#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_request.h"
#include "client_server_protocol/attachment/attachment_chunk_request.h"
#include "client_server_protocol/attachment/attachment_file_info_request.h"
#include "client_server_protocol/synchronisation/attachment_id_to_last_modified_request.h"
#include "client_server_protocol/attachment/attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/room/clear_chat_history_request.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/room/create_private_room_request.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/attachment/delete_attachment_request.h"
#include "client_server_protocol/room/delete_room_request.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_request.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/attachment/move_attachment_to_another_text_message_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/room/remove_user_from_public_room_request.h"
#include "client_server_protocol/attachment/rename_attachment_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/session/renew_web_api_access_token_request.h"
#include "client_server_protocol/user/search_user_request.h"
#include "client_server_protocol/room/send_invite_request.h"
#include "client_server_protocol/media/send_nudge_request.h"
#include "client_server_protocol/media/send_screen_video_frame_request.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "client_server_protocol/attachment/set_attachment_thumbnail_request.h"
#include "client_server_protocol/text_message/set_issue_status_request.h"
#include "client_server_protocol/room/set_public_room_moderator_request.h"
#include "client_server_protocol/room/set_room_archived_request.h"
#include "client_server_protocol/room/set_room_notifications_muted_request.h"
#include "client_server_protocol/room/set_room_pinned_request.h"
#include "client_server_protocol/text_message/set_text_message_type_request.h"
#include "client_server_protocol/administration_and_options/set_user_admin_role_request.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "client_server_protocol/media/start_call_request.h"
#include "client_server_protocol/text_message/typing_state_broadcast.h"
#include "client_server_protocol/attachment/update_attachment_state_request.h"
#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/user/user_self_registration_request.h"
#include "client_server_protocol/session/user_session_infos_request.h"
#include "log_capture.h"
#include "network_message_processor/permission_checker.h"
#include "permission_watchers/attachments/create_attachment_for_existing_text_message_permission_watcher.h"
#include "permission_watchers/room_content/create_text_message_permission_watcher.h"
#include "permission_watchers/room_content/read_room_content_permission_watcher.h"
#include "permission_watchers/room_content/set_public_room_moderator_permission_watcher.h"
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"
#include "persistent_data_entities/session/client_type.h"
#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QDateTime>

#include <memory>
#include <tuple>

namespace permission_checker_test {

using namespace permission_watchers_test;
namespace csp = client_server_protocol;
using network_message_processor_impl::PermissionChecker;

// One named decision. The name becomes the gtest parameter name, so it must be unique and made of
// letters, digits and underscores.
struct CheckerCase
{
    const char *name;
    // User on whose behalf the checker decides; it may be kUnknownUser, a user the engine does not
    // hold.
    qint64 requester;
    // A factory instead of a message, so the case stays copyable for testing::Values and each run
    // builds its own message.
    std::function<std::unique_ptr<csp::NetworkMessage>()> message;
    // The text a refused client reads, or "Permission granted.".
    std::string expected;
};

// Prints the case name when gtest reports a failing parameter; gtest finds it by
// argument-dependent lookup.
void PrintTo(const CheckerCase &checkerCase, std::ostream *out)
{
    *out << checkerCase.name;
}

// Copies the constructor arguments into the closure, so each call builds a new Message from the
// same values and returns it as a NetworkMessage.
template<typename Message, typename... Args>
std::function<std::unique_ptr<csp::NetworkMessage>()> message(Args... args)
{
    return [=] { return std::unique_ptr<csp::NetworkMessage>(new Message(args...)); };
}

// Text of a granted Permission, the value every granting case compares against.
const std::string kGranted = "Permission granted.";

using PermissionCheckerSceneTest = WatcherFixture;

// An attachment on kMember's main-thread message of the public room.
constexpr qint64 kCheckerAttachment = 200;

// Same scene as the table test, plus kCheckerAttachment.
class PermissionCheckerTest : public WatcherFixture, public testing::WithParamInterface<CheckerCase>
{
protected:
    // The base SetUp must run before addAttachment. The attachment cases rely on
    // kCheckerAttachment being found: attachmentsWithAnUnknownId expects the refusal to name only
    // 999.
    void SetUp() override
    {
        WatcherFixture::SetUp();
        addAttachment(kCheckerAttachment, kMainMessage);
    }
};

// Compares the whole decision text, so both the grant and the wording of each refusal reason are
// checked.
TEST_P(PermissionCheckerTest, Decides)
{
    const std::unique_ptr<csp::NetworkMessage> request = GetParam().message();
    // A new checker per case, over the fixture's engine.
    const Permission permission = PermissionChecker(GetParam().requester, engine()).checkPermission(*request);
    EXPECT_EQ(permission.toString().toStdString(), GetParam().expected);
}

// Examples: othersSessionsAsMember has kMember ask for kAdmin's sessions, another user's, without
// admin rights, so the bare "Permission denied." is expected. ownSessionsOfAMissingUser grants
// kUnknownUser its own list although no such user exists. statusActiveToActive asks to set
// kMember, already Active, to Active and expects the transition refusal. As in the table test,
// kNonMember is expected to read kPrivateRoom and kOtherMember to be refused there. Names must be
// unique, since the name generator below uses them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionCheckerTest,
    testing::Values(
        // Granted without a look at the data, even for a user who does not exist.
        CheckerCase{"logoutAlways", kUnknownUser, message<csp::LogoutRequest>(1), kGranted},
        CheckerCase{"inviteWithoutHandler", kNonMember, message<csp::SendInviteRequest>(1, qint64(5), qint64(6)),
                    kGranted},

        // Only the session list of another user needs an administrator.
        CheckerCase{"ownSessions", kMember, message<csp::UserSessionInfosRequest>(1, kMember), kGranted},
        CheckerCase{"ownSessionsOfAMissingUser", kUnknownUser, message<csp::UserSessionInfosRequest>(1, kUnknownUser),
                    kGranted},
        CheckerCase{"othersSessionsAsAdmin", kAdmin, message<csp::UserSessionInfosRequest>(1, kMember), kGranted},
        CheckerCase{"othersSessionsAsMember", kMember, message<csp::UserSessionInfosRequest>(1, kAdmin),
                    "Permission denied."},

        // Lookups that find nothing deny with the engine's not-found text.
        CheckerCase{"updateOfAnUnknownMessage", kAdmin,
                    message<csp::UpdateTextMessageRequest>(1, kUnknownMessage, TextMessageType(TextMessageType::Regular),
                                                           TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"),
                                                           QByteArray()),
                    "Permission denied: TextMessage not found by textMessageId=777."},
        CheckerCase{"attachmentToTheLastMessageOfAnEmptyRoom", kMember,
                    message<csp::CreateAttachmentRequest>(1, kPrivateRoom, qint64(-1), QStringLiteral("a.txt"),
                                                          qint64(3)),
                    "Permission denied: TextMessage not found by textMessageId=-1."},
        CheckerCase{"attachmentToAnUnknownMessage", kMember,
                    message<csp::CreateAttachmentRequest>(1, kPublicRoom, kUnknownMessage, QStringLiteral("a.txt"),
                                                          qint64(3)),
                    "Permission denied: TextMessage not found by textMessageId=777."},

        // Administrators only.
        CheckerCase{"adminActionByAdmin", kAdmin, message<csp::ServerHealthRequest>(1), kGranted},
        CheckerCase{"adminActionBySuspendedAdmin", kSuspendedAdmin, message<csp::ServerHealthRequest>(1),
                    "Permission denied: Admin rights required."},
        CheckerCase{"adminActionByMember", kMember, message<csp::ServerHealthRequest>(1),
                    "Permission denied: Admin rights required."},

        // Attachments, by their ids.
        CheckerCase{"uploadIntoOwnAttachment", kMember,
                    message<csp::UpdateAttachmentStateRequest>(1, kCheckerAttachment,
                                                               AttachmentState(AttachmentState::Initial)),
                    kGranted},
        CheckerCase{"uploadIntoOthersAttachment", kOtherMember,
                    message<csp::UpdateAttachmentStateRequest>(1, kCheckerAttachment,
                                                               AttachmentState(AttachmentState::Initial)),
                    "Permission denied: The requester user is not the owner of this attachment."},
        CheckerCase{"downloadChunkOutsideTheRoom", kNonMember,
                    message<csp::AttachmentChunkRequest>(1, kCheckerAttachment, qint64(0), 10),
                    "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},
        CheckerCase{"thumbnailByAMember", kOtherMember, message<csp::AttachmentThumbnailRequest>(1, kCheckerAttachment),
                    kGranted},
        CheckerCase{"thumbnailIntoOthersAttachment", kOtherMember,
                    message<csp::SetAttachmentThumbnailRequest>(1, kCheckerAttachment, QByteArray("jpeg")),
                    "Permission denied: The requester user is not the owner of this attachment."},
        CheckerCase{"thumbnailIntoOwnAttachment", kMember,
                    message<csp::SetAttachmentThumbnailRequest>(1, kCheckerAttachment, QByteArray("jpeg")), kGranted},
        CheckerCase{"fileInfoOutsideTheRoom", kNonMember, message<csp::AttachmentFileInfoRequest>(1, kCheckerAttachment),
                    "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},
        CheckerCase{"fileInfoByAMember", kOtherMember, message<csp::AttachmentFileInfoRequest>(1, kCheckerAttachment),
                    kGranted},
        CheckerCase{"attachmentTimesOfAPrivateRoomByAnOutsider", kOtherMember,
                    message<csp::AttachmentIdToLastModifiedRequest>(1, kPrivateRoom, EntityIdRange(0, 1000)),
                    "Permission denied: UserToRoomRelation not found by userId=5 and roomId=20."},
        CheckerCase{"attachmentTimesOfAPrivateRoomByAMember", kNonMember,
                    message<csp::AttachmentIdToLastModifiedRequest>(1, kPrivateRoom, EntityIdRange(0, 1000)),
                    kGranted},
        CheckerCase{"attachmentsWithAnUnknownId", kMember,
                    message<csp::AttachmentsRequest>(1, FlatSet<qint64>{kCheckerAttachment, 999}),
                    "Permission denied: Attachment not found by attachmentId=999."},
        CheckerCase{"renameOthersAttachment", kOtherMember,
                    message<csp::RenameAttachmentRequest>(1, kCheckerAttachment, QStringLiteral("b.txt")),
                    "Permission denied: The requester user is not the owner of this attachment."},
        CheckerCase{"deleteAttachmentByAdmin", kAdmin, message<csp::DeleteAttachmentRequest>(1, kCheckerAttachment),
                    kGranted},
        CheckerCase{"moveIntoOthersMessage", kMember,
                    message<csp::MoveAttachmentToAnotherTextMessageRequest>(1, kCheckerAttachment, kIssue),
                    "Permission denied."},
        CheckerCase{"moveIntoOwnMessage", kMember,
                    message<csp::MoveAttachmentToAnotherTextMessageRequest>(1, kCheckerAttachment, kDiscussionMessage),
                    kGranted},

        // Users.
        CheckerCase{"ownPassword", kMember,
                    message<csp::SetUserPasswordRequest>(1, kMember, QStringLiteral("old"), QStringLiteral("new")),
                    kGranted},
        CheckerCase{"othersPassword", kMember,
                    message<csp::SetUserPasswordRequest>(1, kOtherMember, QStringLiteral("old"), QStringLiteral("new")),
                    "Permission denied."},
        CheckerCase{"othersProfile", kMember,
                    message<csp::SetUserProfileFieldsRequest>(1, kOtherMember, UserProperties()),
                    "Permission denied."},
        CheckerCase{"profileOfAMissingUser", kAdmin,
                    message<csp::SetUserProfileFieldsRequest>(1, qint64(7), UserProperties()),
                    "Permission denied: User not found by userId=7."},
        CheckerCase{"ownAdminRole", kAdmin, message<csp::SetUserAdminRoleRequest>(1, kAdmin, false),
                    "Permission denied: You can't enable or disable the admin role for yourself."},
        CheckerCase{"adminRoleForAMember", kAdmin, message<csp::SetUserAdminRoleRequest>(1, kMember, true), kGranted},
        CheckerCase{"statusOfAMissingUser", kAdmin,
                    message<csp::SetUserStatusRequest>(1, qint64(7), UserStatus(UserStatus::Suspended)),
                    "Permission denied: User not found by userId=7."},
        CheckerCase{"statusSuspendedToActive", kAdmin,
                    message<csp::SetUserStatusRequest>(1, kSuspendedAdmin, UserStatus(UserStatus::Active)), kGranted},
        CheckerCase{"statusActiveToActive", kAdmin,
                    message<csp::SetUserStatusRequest>(1, kMember, UserStatus(UserStatus::Active)),
                    "Permission denied: Wrong user status transition for user user4: from Active to Active."},
        CheckerCase{"searchBySuspendedAdmin", kSuspendedAdmin, message<csp::SearchUserRequest>(1, QStringLiteral("u")),
                    "Permission denied: UserStatus must be active."},
        CheckerCase{"othersToken", kMember, message<csp::RenewWebApiAccessTokenRequest>(1, kOtherMember, qint64(0)),
                    "Permission denied."},
        CheckerCase{"ownToken", kMember, message<csp::RenewWebApiAccessTokenRequest>(1, kMember, qint64(0)), kGranted},

        // Rooms: deletion, membership and one's own flags.
        CheckerCase{"deletePublicRoomByAMember", kMember, message<csp::DeleteRoomRequest>(1, kPublicRoom),
                    "Permission denied: Unhandled RoomType:Public."},
        CheckerCase{"clearPrivateHistoryByAMember", kMember,
                    message<csp::ClearChatHistoryRequest>(1, kPrivateRoom, qint64(0)), kGranted},
        CheckerCase{"pinForeignRoom", kAdmin, message<csp::SetRoomPinnedRequest>(1, kPrivateRoom, true),
                    "Permission denied."},
        CheckerCase{"archiveOwnRoom", kMember, message<csp::SetRoomArchivedRequest>(1, kPublicRoom, true), kGranted},
        CheckerCase{"muteOwnRoom", kNonMember, message<csp::SetRoomNotificationsMutedRequest>(1, kPrivateRoom, true),
                    kGranted},
        CheckerCase{"addByTheModerator", kModerator,
                    message<csp::AddUserToPublicRoomRequest>(1, kNonMember, kPublicRoom), kGranted},
        CheckerCase{"addByAMember", kMember, message<csp::AddUserToPublicRoomRequest>(1, kNonMember, kPublicRoom),
                    "Permission denied."},
        CheckerCase{"addToRoomsOneMissing", kModerator,
                    message<csp::AddUserToPublicRoomsRequest>(1, kNonMember,
                                                              FlatSet<qint64>{kPublicRoom, kUnknownRoom}),
                    "Permission denied."},
        CheckerCase{"removeTheLastModerator", kModerator,
                    message<csp::RemoveUserFromPublicRoomRequest>(1, kModerator, kPublicRoom),
                    "Permission denied: Removing last Moderator from Public Room is forbidden."},

        // Reading a room, and reacting in it, need the right to read it.
        CheckerCase{"latestOfAPrivateRoomByAMember", kNonMember,
                    message<csp::LatestTextMessagesInRoomRequest>(1, kPrivateRoom, qint64(0), 50), kGranted},
        CheckerCase{"latestOfAPrivateRoomByAnOutsider", kOtherMember,
                    message<csp::LatestTextMessagesInRoomRequest>(1, kPrivateRoom, qint64(0), 50), "Permission denied: UserToRoomRelation not found by userId=5 and roomId=20."},
        CheckerCase{"pageOfAPrivateRoomByAnOutsider", kOtherMember,
                    message<csp::TextMessagesInRoomRequest>(1, kPrivateRoom, qint64(0), qint64(0), 50,
                                                           csp::TextMessagesInRoomRequest::Previous),
                    "Permission denied: UserToRoomRelation not found by userId=5 and roomId=20."},
        CheckerCase{"reactionInAReadableRoom", kOtherMember,
                    message<csp::SetTextMessageUserReactionRequest>(1, kMainMessage, QStringLiteral("+1")), kGranted},
        CheckerCase{"reactionToAnUnknownMessage", kOtherMember,
                    message<csp::SetTextMessageUserReactionRequest>(1, kUnknownMessage, QStringLiteral("+1")),
                    "Permission denied: TextMessage not found by textMessageId=777."},

        // Calls, nudges and screens.
        CheckerCase{"callInAPublicRoom", kMember,
                    message<csp::StartCallRequest>(1, QByteArray("call"), kPublicRoom, kOtherMember), kGranted},
        CheckerCase{"callIntoNoRoom", kMember,
                    message<csp::StartCallRequest>(1, QByteArray("call"), kUnknownRoom, kOtherMember),
                    "Permission denied."},
        CheckerCase{"nudgeWherePublicRoomsForbidIt", kMember,
                    message<csp::SendNudgeRequest>(1, kPublicRoom, FlatSet<qint64>{kOtherMember}),
                    "Permission denied."},
        CheckerCase{"nudgeInAPrivateRoom", kMember,
                    message<csp::SendNudgeRequest>(1, kPrivateRoom, FlatSet<qint64>{kNonMember}), kGranted},
        CheckerCase{"screenWherePrivateRoomsForbidIt", kMember,
                    message<csp::SendScreenVideoFrameRequest>(1, kPrivateRoom, QByteArray("frame")),
                    "Permission denied."},
        CheckerCase{"screenInAPublicRoom", kMember,
                    message<csp::SendScreenVideoFrameRequest>(1, kPublicRoom, QByteArray("frame")), kGranted},

        // A message without text carries attachments.
        CheckerCase{"messageWithoutTextByAdmin", kAdmin,
                    message<csp::CreateTextMessageRequest>(1, kPublicRoom, qint64(0),
                                                           TextMessageType(TextMessageType::Regular),
                                                           TextMarkupType(TextMarkupType::TextPlain), QString(),
                                                           QByteArray()),
                    kGranted},
        CheckerCase{"messageWithoutTextOutsideTheRoom", kNonMember,
                    message<csp::CreateTextMessageRequest>(1, kPublicRoom, qint64(0),
                                                           TextMessageType(TextMessageType::Regular),
                                                           TextMarkupType(TextMarkupType::TextPlain), QString(),
                                                           QByteArray()),
                    "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},

        // Decided by the room's watchers from the message's fields.
        CheckerCase{"typingByAMember", kMember, message<csp::TypingStateBroadcast>(kMember, kPublicRoom, true, qint64(-1)),
                    kGranted},
        CheckerCase{"renameByTheModerator", kModerator,
                    message<csp::RenamePublicRoomRequest>(1, kPublicRoom, QStringLiteral("New")), kGranted},
        CheckerCase{"cloneByTheModerator", kModerator,
                    message<csp::ClonePublicRoomRequest>(1, kPublicRoom, QStringLiteral("Copy")), kGranted},
        CheckerCase{"deleteOwnMessage", kMember, message<csp::DeleteTextMessageRequest>(1, kMainMessage), kGranted},
        CheckerCase{"issueStatusByTheAssignee", kMember,
                    message<csp::SetIssueStatusRequest>(1, kIssue, IssueStatus(IssueStatus::Done)), kGranted},
        CheckerCase{"privateRoomWithAnotherUser", kMember, message<csp::CreatePrivateRoomRequest>(1, kOtherMember),
                    kGranted},
        CheckerCase{"publicRoomByAMember", kMember, message<csp::CreatePublicRoomRequest>(1, QStringLiteral("R")),
                    kGranted}),
    [](const testing::TestParamInfo<CheckerCase> &info) { return std::string(info.param.name); });

// Where a refusal comes from a watcher, the checker must hand it the message's
// fields in the right places: its decision equals the watcher's own for the
// same subject, granted and denied alike.
TEST_F(PermissionCheckerSceneTest, CheckerPassesTheMessageFieldsToTheWatchers)
{
    // One delegation check. watcher builds the permission watcher for the same room, user and
    // fields by hand, and granted pins the outcome, so a case cannot pass by the checker and the
    // watcher agreeing on the wrong answer.
    struct Case
    {
        const char *name;
        qint64 requester;
        // Held as std::unique_ptr, which makes Case move-only; each braced Case is moved into the
        // vector.
        std::unique_ptr<csp::NetworkMessage> message;
        // Captures by reference and runs only inside the check loop, while the fixture and the
        // values it reads are still alive.
        std::function<Permission()> watcher;
        bool granted;
    };
    // Discussions closed: where a message goes decides.
    setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanSendTextMessagesInDiscussion,
                        PermissionState::Denied));
    // Cases are collected first and checked together after setBasicPublic, so every decision sees
    // the same closed discussions.
    std::vector<Case> cases;
    // The typing broadcast is decided as a new message in kPublicRoom. The second watcher argument
    // follows whether a parent message is named: false here, as for the parent 0 of
    // regularInTheMainThread, and true for kMainMessage in issueInADiscussion. The case expects
    // kNonMember to be refused.
    cases.push_back({"typingOutsideTheRoom", kNonMember,
                     std::make_unique<csp::TypingStateBroadcast>(kNonMember, kPublicRoom, true, qint64(-1)),
                     [&] {
                         return CreateTextMessagePermissionWatcher(kPublicRoom, false, kNonMember, engine(), nullptr)
                             .permission();
                     },
                     false});
    // Room, target user and flag go to the watcher in that order, with the requester after them;
    // the moderator is expected to be granted.
    cases.push_back({"moderatorByTheModerator", kModerator,
                     std::make_unique<csp::SetPublicRoomModeratorRequest>(1, kPublicRoom, kMember, true),
                     [&] {
                         return SetPublicRoomModeratorPermissionWatcher(kPublicRoom, kMember, true, kModerator, engine(),
                                                                        nullptr)
                             .permission();
                     },
                     true});
    // The same request by kMember, with kOtherMember as target, must be refused by the watcher and
    // the checker alike.
    cases.push_back({"moderatorByAMember", kMember,
                     std::make_unique<csp::SetPublicRoomModeratorRequest>(1, kPublicRoom, kOtherMember, true),
                     [&] {
                         return SetPublicRoomModeratorPermissionWatcher(kPublicRoom, kOtherMember, true, kMember,
                                                                        engine(), nullptr)
                             .permission();
                     },
                     false});
    // The parent kMainMessage makes this a discussion message, and setBasicPublic closed sending
    // in discussions, so kOtherMember is refused. The same user is granted in the main thread in
    // the next case, which shows the checker derives the discussion flag from the parent id.
    cases.push_back({"issueInADiscussion", kOtherMember,
                     std::make_unique<csp::CreateTextMessageRequest>(
                         1, kPublicRoom, kMainMessage, TextMessageType(TextMessageType::Issue),
                         TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"), QByteArray()),
                     [&] {
                         return CreateTextMessagePermissionWatcher(kPublicRoom, true,
                                                                   TextMessageType(TextMessageType::Issue),
                                                                   kOtherMember, engine(), nullptr)
                             .permission();
                     },
                     false});
    // Parent 0 puts the message in the main thread, where sending text stays open.
    cases.push_back({"regularInTheMainThread", kOtherMember,
                     std::make_unique<csp::CreateTextMessageRequest>(
                         1, kPublicRoom, qint64(0), TextMessageType(TextMessageType::Regular),
                         TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"), QByteArray()),
                     [&] {
                         return CreateTextMessagePermissionWatcher(kPublicRoom, false,
                                                                   TextMessageType(TextMessageType::Regular),
                                                                   kOtherMember, engine(), nullptr)
                             .permission();
                     },
                     true});
    // A type change reaches the watcher constructor that takes the new type; kMember, whose
    // message kMainMessage is, is granted.
    cases.push_back({"retypeToAnIssue", kMember,
                     std::make_unique<csp::SetTextMessageTypeRequest>(1, kMainMessage,
                                                                      TextMessageType(TextMessageType::Issue)),
                     [&] {
                         return UpdateTextMessagePermissionWatcher(kMainMessage, TextMessageType(TextMessageType::Issue),
                                                                   kMember, engine(), nullptr)
                             .permission();
                     },
                     true});
    // The expected watcher is built without a type, so an update that carries Regular must decide
    // as a plain update does. kOtherMember, refused as not the owner in the table test, is refused
    // here too.
    cases.push_back({"updateKeepingTheType", kOtherMember,
                     std::make_unique<csp::UpdateTextMessageRequest>(
                         1, kMainMessage, TextMessageType(TextMessageType::Regular),
                         TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"), QByteArray()),
                     [&] {
                         return UpdateTextMessagePermissionWatcher(kMainMessage, kOtherMember, engine(), nullptr)
                             .permission();
                     },
                     false});
    // Two key-frame cases share one body. The requester is copied into the closure by init-capture
    // because the closure runs later, in the check loop, while the structured binding names an
    // element of the temporary list that is gone once this loop ends; the names point to string
    // literals and outlive it.
    for (const auto &[name, requester, granted] :
         {std::tuple{"keyFrameByAMember", kMember, true}, std::tuple{"keyFrameOutsideTheRoom", kNonMember, false}}) {
        // The key-frame request names kModerator as a field, yet the expected watcher only reads
        // room content for the requester, so that field must not change the decision: kMember is
        // granted and kNonMember refused.
        cases.push_back({name, requester,
                         std::make_unique<csp::KeyFrameForScreenSharingRequiredRequest>(1, kPublicRoom, kModerator),
                         [&, requester = requester] {
                             return ReadRoomContentPermissionWatcher(kPublicRoom, requester, engine(), nullptr)
                                 .permission();
                         },
                         granted});
    }
    // Checker first, then the hand-built watcher, on the same engine; the second expectation
    // prints the checker's text when the outcome is wrong.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Permission permission = PermissionChecker(c.requester, engine()).checkPermission(*c.message);
        EXPECT_EQ(permission, c.watcher());
        EXPECT_EQ(permission.isGranted(), c.granted) << permission.toString().toStdString();
    }
}

// A message without text is refused when files may not be sent there, even
// though the text itself could be sent.
TEST_F(PermissionCheckerSceneTest, MessageWithoutTextNeedsTheFilePermission)
{
    // Sending files into discussions is closed while every other right, sending text there
    // included, stays granted.
    setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanSendFilesIntoRoomInDiscussion,
                        PermissionState::Denied));
    const auto request = [](const QString &text) {
        // The parent kMainMessage puts the message in a discussion, where the closed file right
        // applies.
        return csp::CreateTextMessageRequest(1, kPublicRoom, kMainMessage, TextMessageType(TextMessageType::Regular),
                                             TextMarkupType(TextMarkupType::TextPlain), text, QByteArray());
    };
    // One checker serves both requests; checkPermission is callable on a const checker and takes
    // the message by reference.
    const PermissionChecker checker(kOtherMember, engine());
    // Empty text: the message only carries files, so the file right decides and the refusal is the
    // bare text.
    EXPECT_EQ(checker.checkPermission(request(QString())).toString(), QStringLiteral("Permission denied."));
    // With text, the same request by the same user is granted.
    EXPECT_TRUE(checker.checkPermission(request(QStringLiteral("x"))).isGranted());
}

// An attachment goes with a new message when that message is the requester's
// own and was sent to carry it (no text, or moments ago): then sending files
// decides. Any other message is added to, which needs the right to change it,
// so no member can slip files into someone else's message.
TEST_F(PermissionCheckerSceneTest, AttachmentChoosesBetweenNewAndExistingMessage)
{
    // Current time, so messages dated now count as sent moments ago.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Writes straight into the engine, bypassing the checker, as a message in kPublicRoom with
    // both timestamp arguments set to createdUtcMillis.
    const auto addMessageAt = [&](qint64 textMessageId, qint64 authorId, const QString &text, qint64 createdUtcMillis) {
        engine()->textMessageEngine()->createTextMessage(TextMessage(textMessageId, authorId, kPublicRoom, 0,
                                                                     TextMessageType::Regular,
                                                                     TextMarkupType::TextPlain, text,
                                                                     TextMessageProperties(), createdUtcMillis,
                                                                     createdUtcMillis));
    };
    constexpr qint64 kFreshMessage = 120;   // kMember's, with text, sent just now
    constexpr qint64 kCarrierMessage = 121; // kMember's, without text, sent long ago
    constexpr qint64 kOthersCarrier = 122;  // kOtherMember's, without text, just now
    addMessageAt(kFreshMessage, kMember, QStringLiteral("look"), now);
    // 1000 ms after the epoch is long past, so only the missing text can make this message a
    // carrier.
    addMessageAt(kCarrierMessage, kMember, QString(), 1000);
    addMessageAt(kOthersCarrier, kOtherMember, QString(), now);
    // Attaching to one's own messages is closed; sending files is open.
    setBasicPublic(with(RoomPermissions::allGranted(),
                        &RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread,
                        PermissionState::Denied));

    // Asks a new checker whether requester may attach a.txt to textMessageId in kPublicRoom and
    // returns the decision text.
    const auto check = [&](qint64 requester, qint64 textMessageId) {
        return PermissionChecker(requester, engine())
            .checkPermission(csp::CreateAttachmentRequest(1, kPublicRoom, textMessageId, QStringLiteral("a.txt"),
                                                          qint64(3)))
            .toString()
            .toStdString();
    };
    // kFreshMessage is kMember's, has text and was sent now, so it counts as new and the open file
    // right grants it, although attaching to one's own messages is closed.
    EXPECT_EQ(check(kMember, kFreshMessage), "Permission granted.");
    // kCarrierMessage is old but has no text, so it still counts as new.
    EXPECT_EQ(check(kMember, kCarrierMessage), "Permission granted.");
    // An old message with text is an existing one.
    EXPECT_EQ(check(kMember, kMainMessage), "Permission denied.");
    // kOthersCarrier looks new but is not kMember's, so it is treated as existing and the
    // ownership check refuses.
    EXPECT_EQ(check(kMember, kOthersCarrier), "Permission denied: Requester is not the owner of this text message.");
    // The same message is granted to kModerator, whose public-room rights the table test also
    // relies on.
    EXPECT_EQ(check(kModerator, kOthersCarrier), "Permission granted.");
    // -1 is the requester's own last message, the one the file goes to,
    // although kOtherMember's carrier came later.
    EXPECT_EQ(check(kMember, -1), "Permission granted.");
    // kOtherMember's own last message is kOthersCarrier, a carrier, so the request is granted.
    // kAdmin, who wrote none of these messages, has no own last message here and gets the
    // not-found text for id -1.
    EXPECT_EQ(check(kOtherMember, -1), "Permission granted.");
    // Others' messages do not stand in for one's own.
    EXPECT_EQ(check(kAdmin, -1), "Permission denied: TextMessage not found by textMessageId=-1.");
}

// Responses, events and pre-login requests are no actions of a logged-in
// user: denied with the message in the reason and a warning, and a message
// that carries secrets shows only its type name.
TEST_F(PermissionCheckerSceneTest, CheckerRefusesMessagesItDoesNotKnow)
{
    // shown is the text the reason must end with; an empty one means the message's own
    // toLogString().
    struct Case
    {
        std::unique_ptr<csp::NetworkMessage> message;
        QString shown;
    };
    std::vector<Case> cases;
    // Messages without secrets are shown by their full toString().
    cases.push_back({std::make_unique<csp::PingResponse>(3, 10, 20), csp::PingResponse(3, 10, 20).toString()});
    cases.push_back({std::make_unique<csp::ServerErrorEvent>(QStringLiteral("boom")),
                     csp::ServerErrorEvent(QStringLiteral("boom")).toString()});
    cases.push_back({std::make_unique<csp::HandshakeRequest>(1, 21, HostPort(QStringLiteral("h"), 1), QList<qint16>{}),
                     csp::HandshakeRequest(1, 21, HostPort(QStringLiteral("h"), 1), QList<qint16>{}).toString()});
    // The login request carries a password, so the expected text is its toLogString(), which must
    // not contain the password either.
    cases.push_back({std::make_unique<csp::LoginRequest>(1, QStringLiteral("user4"), QStringLiteral("secret-pw"),
                                                         ClientType(ClientType::Windows), QString(), false),
                     QString()});
    // Self-registration is expected to appear as its bare type name.
    cases.push_back({std::make_unique<csp::UserSelfRegistrationRequest>(1, QStringLiteral("new"),
                                                                        QStringLiteral("secret-pw"),
                                                                        QStringLiteral("a@b.c"), QStringLiteral("1234")),
                     QStringLiteral("UserSelfRegistrationRequest")});
    for (const Case &c : cases) {
        // Falls back to the message's log string when no text was given.
        const QString shown = c.shown.isEmpty() ? c.message->toLogString() : c.shown;
        SCOPED_TRACE(shown.toStdString());
        // Captures the log for this case only. It is created before the check so the warning lands
        // in it, and no case can satisfy another's log checks.
        LogCapture log;
        // Asked as kAdmin, so the refusal cannot stem from missing rights.
        const Permission permission = PermissionChecker(kAdmin, engine()).checkPermission(*c.message);
        EXPECT_FALSE(permission.isGranted());
        // The reason is the fixed prefix plus the shown text, nothing more.
        EXPECT_EQ(permission.reason(), QStringLiteral("PermissionManager: Unexpected NetworkMessage: ") + shown);
        // The warning is matched without the PermissionManager prefix but must carry the same
        // shown text.
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Unexpected NetworkMessage: ") + shown));
        // Neither the reason nor any warning may contain the password given to the login and
        // registration requests.
        EXPECT_FALSE(permission.reason().contains(QStringLiteral("secret-pw")));
        EXPECT_FALSE(log.contains(QtWarningMsg, QStringLiteral("secret-pw")));
    }
}

} // namespace permission_checker_test
