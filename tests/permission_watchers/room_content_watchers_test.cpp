/*
 * Runs a table of room-content permission cases as a parameterized test. Each WatcherCase row
 * holds a name, an optional scene setup, a function that builds one watcher and returns its
 * Permission, and the expected toString text. The factory functions capture their arguments by
 * value and build a temporary watcher against whatever engine they are given. In this way a row
 * fixes who asks and about what, while the fixture supplies the data. Rows cover creating,
 * updating, retyping and deleting messages, issue properties, reading rooms, moderating public
 * rooms and setting moderators. A final test checks which of these decisions write to the log.
 */
#include "log_capture.h"
#include "permission_watchers/room_content/create_issues_permission_watcher.h"
#include "permission_watchers/room_content/create_meetings_permission_watcher.h"
#include "permission_watchers/room_content/create_text_message_permission_watcher.h"
#include "permission_watchers/room_content/delete_text_message_permission_watcher.h"
#include "permission_watchers/room_content/moderate_public_room_permission_watcher.h"
#include "permission_watchers/room_content/read_room_content_permission_watcher.h"
#include "permission_watchers/room_content/set_issue_property_permission_watcher.h"
#include "permission_watchers/room_content/set_public_room_moderator_permission_watcher.h"
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"
#include "watcher_fixture.h"

namespace permission_watchers_test {
namespace {

using ContentSetter = void (RoomPermissions::*)(PermissionState);

// The basic public layer with one state denied.
std::function<void(WatcherFixture &)> denyInBasicPublic(ContentSetter setter)
{
    // The member-function pointer is captured by value, so the returned setup stays valid after
    // this call. It starts from all-granted and denies only that one state of the basic public
    // layer.
    return [=](WatcherFixture &scene) {
        scene.setBasicPublic(with(RoomPermissions::allGranted(), setter, PermissionState::Denied));
    };
}

// type defaults to Regular, so the three-argument form asks about a plain message. isInDiscussion
// selects the discussion instead of the main thread, as the CreateMainWhileDiscussionDenied row
// shows: denying discussion sending leaves main-thread sending granted.
std::function<Permission(Engine *)> createMessage(qint64 requesterUserId, qint64 roomId, bool isInDiscussion,
                                                  TextMessageType type = TextMessageType::Regular)
{
    // The watcher is a parentless temporary: it decides, its Permission is copied out, and it is
    // destroyed before the lambda returns, so no watcher outlives a row.
    return [=](Engine *engine) {
        return CreateTextMessagePermissionWatcher(roomId, isInDiscussion, type, requesterUserId, engine, nullptr)
            .permission();
    };
}

std::function<Permission(Engine *)> updateMessage(qint64 requesterUserId, qint64 textMessageId)
{
    return [=](Engine *engine) {
        // Without a type this is a plain edit. The rows show that an administrator or a moderator
        // passes even when the setting is denied, while an author depends on the own-message edit
        // setting of the thread the message is in.
        return UpdateTextMessagePermissionWatcher(textMessageId, requesterUserId, engine, nullptr).permission();
    };
}

// Passing a type selects the retyping constructor. The rows show it refuses the message's current
// type, follows the issue-creation setting when the new type is Issue, forbids Meeting for a
// discussion message and refuses a requester who does not own the message.
std::function<Permission(Engine *)> retypeMessage(qint64 requesterUserId, qint64 textMessageId, TextMessageType type)
{
    return [=](Engine *engine) {
        return UpdateTextMessagePermissionWatcher(textMessageId, type, requesterUserId, engine, nullptr).permission();
    };
}

// The rows show deletion granted to the administrator, the moderator and the author, with the
// author subject to the main-thread edit-or-delete setting.
std::function<Permission(Engine *)> deleteMessage(qint64 requesterUserId, qint64 textMessageId)
{
    return [=](Engine *engine) {
        return DeleteTextMessagePermissionWatcher(textMessageId, requesterUserId, engine, nullptr).permission();
    };
}

// The rows' reasons come from a missing message, requester or membership, and from a message that
// is not an issue when the requester cannot edit it. An editable non-issue is granted.
std::function<Permission(Engine *)> setIssueProperty(qint64 requesterUserId, qint64 textMessageId)
{
    return [=](Engine *engine) {
        return SetIssuePropertyPermissionWatcher(textMessageId, requesterUserId, engine, nullptr).permission();
    };
}

std::function<Permission(Engine *)> createIssues(qint64 requesterUserId, qint64 roomId)
{
    return [=](Engine *engine) {
        return CreateIssuesPermissionWatcher(roomId, requesterUserId, engine, nullptr).permission();
    };
}

// Takes isInDiscussion like createMessage; a discussion request is refused even for the
// administrator.
std::function<Permission(Engine *)> createMeetings(qint64 requesterUserId, qint64 roomId, bool isInDiscussion)
{
    return [=](Engine *engine) {
        return CreateMeetingsPermissionWatcher(roomId, isInDiscussion, requesterUserId, engine, nullptr).permission();
    };
}

// The rows show that membership decides here: an administrator without a relation to the private
// room is refused, and so is an unknown user.
std::function<Permission(Engine *)> readContent(qint64 requesterUserId, qint64 roomId)
{
    return [=](Engine *engine) {
        return ReadRoomContentPermissionWatcher(roomId, requesterUserId, engine, nullptr).permission();
    };
}

// The rows' reasons cover a missing requester, an inactive one, a missing room, a missing
// membership, a private room and a plain member. An administrator needs membership too.
std::function<Permission(Engine *)> moderate(qint64 requesterUserId, qint64 roomId)
{
    return [=](Engine *engine) {
        return ModeratePublicRoomPermissionWatcher(roomId, requesterUserId, engine, nullptr).permission();
    };
}

// requesterUserId is who asks, targetUserId is the user whose moderator flag would change, and
// newIsModerator is the value asked for.
std::function<Permission(Engine *)> setModerator(qint64 requesterUserId, qint64 roomId, qint64 targetUserId,
                                                 bool newIsModerator)
{
    return [=](Engine *engine) {
        return SetPublicRoomModeratorPermissionWatcher(roomId, targetUserId, newIsModerator, requesterUserId, engine,
                                                       nullptr)
            .permission();
    };
}

// When a row's setup is not null, it runs on the fixture before the decide function; nullptr rows
// use the fixture's starting data. Expected texts with a reason after the colon come from the
// watchers' own checks and name the ids they looked up. Several rows pair a denied setting with a
// request that must stay granted, such as discussion sending denied while a main-thread message is
// asked for, which shows that each watcher reads only its own setting. Other rows show an
// administrator or moderator granted despite a denied setting.
const WatcherCase kRoomContentCases[] = {
    // Writing a message.
    {"CreateMain", nullptr, createMessage(kMember, kPublicRoom, false), "Permission granted."},
    {"CreateMainDenied", denyInBasicPublic(&RoomPermissions::setCanSendTextMessagesInMainThread),
     createMessage(kMember, kPublicRoom, false), "Permission denied."},
    {"CreateDiscussionDenied",
     [](WatcherFixture &scene) {
         // The room's specific layer starts from a default RoomPermissions with only discussion
         // sending set to Denied. That is enough to refuse the member's discussion message even
         // though the basic public layer is untouched.
         scene.setSpecific(kPublicRoom, with(RoomPermissions(), &RoomPermissions::setCanSendTextMessagesInDiscussion,
                                             PermissionState::Denied));
     },
     createMessage(kMember, kPublicRoom, true), "Permission denied."},
    {"CreateMainWhileDiscussionDenied", denyInBasicPublic(&RoomPermissions::setCanSendTextMessagesInDiscussion),
     createMessage(kMember, kPublicRoom, false), "Permission granted."},
    {"CreateNonMember", nullptr, createMessage(kNonMember, kPublicRoom, false), "Permission denied."},
    {"CreateAdminDespiteSettings", denyInBasicPublic(&RoomPermissions::setCanSendTextMessagesInMainThread),
     createMessage(kAdmin, kPublicRoom, false), "Permission granted."},
    {"CreateIssueDenied", denyInBasicPublic(&RoomPermissions::setCanCreateIssues),
     createMessage(kMember, kPublicRoom, false, TextMessageType::Issue), "Permission denied."},
    {"CreateIssueWhereSendingIsDenied", denyInBasicPublic(&RoomPermissions::setCanSendTextMessagesInMainThread),
     createMessage(kModerator, kPublicRoom, false, TextMessageType::Issue), "Permission denied."},
    {"CreateIssue", nullptr, createMessage(kMember, kPublicRoom, false, TextMessageType::Issue),
     "Permission granted."},
    {"CreateMeetingInDiscussion", nullptr, createMessage(kMember, kPublicRoom, true, TextMessageType::Meeting),
     "Permission denied: Creating meetings in discussion is forbidden."},
    {"CreateMeetingDenied", denyInBasicPublic(&RoomPermissions::setCanCreateMeetings),
     createMessage(kMember, kPublicRoom, false, TextMessageType::Meeting), "Permission denied."},
    {"CreateMeeting", nullptr, createMessage(kMember, kPublicRoom, false, TextMessageType::Meeting),
     "Permission granted."},
    {"CreateIssuesDirect", nullptr, createIssues(kMember, kPublicRoom), "Permission granted."},
    {"CreateMeetingsDirectInDiscussion", nullptr, createMeetings(kAdmin, kPublicRoom, true),
     "Permission denied: Creating meetings in discussion is forbidden."},

    // Changing a message.
    {"UpdateUnknownMessage", nullptr, updateMessage(kAdmin, kUnknownMessage),
     "Permission denied: TextMessage not found by textMessageId=777."},
    {"RetypeToSameTypeAdmin", nullptr, retypeMessage(kAdmin, kIssue, TextMessageType::Issue),
     "Permission denied: Text message is already has the same text message type."},
    {"RetypeToIssueDenied", denyInBasicPublic(&RoomPermissions::setCanCreateIssues),
     retypeMessage(kMember, kMainMessage, TextMessageType::Issue), "Permission denied."},
    {"RetypeDiscussionToMeeting", nullptr, retypeMessage(kMember, kDiscussionMessage, TextMessageType::Meeting),
     "Permission denied: Creating meetings in discussion is forbidden."},
    {"RetypeToMeeting", nullptr, retypeMessage(kMember, kMainMessage, TextMessageType::Meeting),
     "Permission granted."},
    {"RetypeOthersMessage", nullptr, retypeMessage(kOtherMember, kMainMessage, TextMessageType::Issue),
     "Permission denied: Requester is not the owner of this text message."},
    {"UpdateByAdmin", denyInBasicPublic(&RoomPermissions::setCanSendTextMessagesInMainThread),
     updateMessage(kAdmin, kMainMessage), "Permission granted."},
    {"UpdateByModerator", nullptr, updateMessage(kModerator, kMainMessage), "Permission granted."},
    {"UpdateByAuthor", nullptr, updateMessage(kMember, kMainMessage), "Permission granted."},
    {"UpdateByAuthorDenied", denyInBasicPublic(&RoomPermissions::setCanEditOrDeleteOwnTextMessagesInMainThread),
     updateMessage(kMember, kMainMessage), "Permission denied."},
    {"UpdateInDiscussionByAuthorDenied",
     denyInBasicPublic(&RoomPermissions::setCanEditOrDeleteOwnTextMessagesInDiscussion),
     updateMessage(kMember, kDiscussionMessage), "Permission denied."},
    {"UpdateInMainThreadWhileDiscussionDenied",
     denyInBasicPublic(&RoomPermissions::setCanEditOrDeleteOwnTextMessagesInDiscussion),
     updateMessage(kMember, kMainMessage), "Permission granted."},
    {"UpdateByOtherMember", nullptr, updateMessage(kOtherMember, kMainMessage),
     "Permission denied: Requester is not the owner of this text message."},
    {"UpdateBySuspendedAdmin", nullptr, updateMessage(kSuspendedAdmin, kMainMessage),
     "Permission denied: Requester is not the owner of this text message."},
    {"UpdateByNonMember", nullptr, updateMessage(kNonMember, kMainMessage),
     "Permission denied: Requester is not the owner of this text message."},

    // Deleting a message.
    {"DeleteUnknownMessage", nullptr, deleteMessage(kMember, kUnknownMessage),
     "Permission denied: TextMessage not found by textMessageId=777."},
    {"DeleteByAdmin", nullptr, deleteMessage(kAdmin, kMainMessage), "Permission granted."},
    {"DeleteByModerator", nullptr, deleteMessage(kModerator, kMainMessage), "Permission granted."},
    {"DeleteByAuthor", nullptr, deleteMessage(kMember, kDiscussionMessage), "Permission granted."},
    {"DeleteByAuthorDenied", denyInBasicPublic(&RoomPermissions::setCanEditOrDeleteOwnTextMessagesInMainThread),
     deleteMessage(kMember, kMainMessage), "Permission denied."},
    {"DeleteByOtherMember", nullptr, deleteMessage(kOtherMember, kMainMessage),
     "Permission denied: Requester is not the owner of this text message."},

    // Issue properties.
    {"IssuePropertyUnknownMessage", nullptr, setIssueProperty(kMember, kUnknownMessage),
     "Permission denied: TextMessage not found by textMessageId=777."},
    {"IssuePropertyUnknownRequester", nullptr, setIssueProperty(kUnknownUser, kIssue),
     "Permission denied: User not found by userId=99."},
    {"IssuePropertyNonMember", nullptr, setIssueProperty(kNonMember, kIssue),
     "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},
    {"IssuePropertyOfEditableMessage", nullptr, setIssueProperty(kMember, kMainMessage), "Permission granted."},
    {"IssuePropertyOfOthersMessage", nullptr, setIssueProperty(kOtherMember, kMainMessage),
     "Permission denied: Issue expected."},
    {"IssuePropertyByAssigneeWithoutEditRights",
     [](WatcherFixture &scene) {
         // A personal layer for the member in the public room denies both own-message editing and
         // changes to unrelated issues. The row, named for the assignee, still expects a grant, so
         // neither denied setting applies to this requester and issue.
         RoomPermissions personal;
         personal.setCanEditOrDeleteOwnTextMessagesInMainThread(PermissionState::Denied);
         personal.setCanChangePropertiesOfUnrelatedIssues(PermissionState::Denied);
         scene.setPersonal(kMember, kPublicRoom, personal);
     },
     setIssueProperty(kMember, kIssue), "Permission granted."},
    {"IssuePropertyByAuthor", nullptr, setIssueProperty(kModerator, kIssue), "Permission granted."},
    {"IssuePropertyUnrelated", nullptr, setIssueProperty(kOtherMember, kIssue), "Permission granted."},
    {"IssuePropertyUnrelatedDenied", denyInBasicPublic(&RoomPermissions::setCanChangePropertiesOfUnrelatedIssues),
     setIssueProperty(kOtherMember, kIssue), "Permission denied."},
    // The requester's status is not examined: the suspended administrator is a plain member here.
    {"IssuePropertyBySuspendedMember", nullptr, setIssueProperty(kSuspendedAdmin, kIssue), "Permission granted."},

    // Reading a room.
    {"ReadAsMember", nullptr, readContent(kMember, kPrivateRoom), "Permission granted."},
    {"ReadAsAdminNonMember", nullptr, readContent(kAdmin, kPrivateRoom),
     "Permission denied: UserToRoomRelation not found by userId=1 and roomId=20."},
    {"ReadAsUnknownUser", nullptr, readContent(kUnknownUser, kPublicRoom),
     "Permission denied: UserToRoomRelation not found by userId=99 and roomId=10."},

    // Moderating a public room.
    {"ModerateUnknownRequester", nullptr, moderate(kUnknownUser, kPublicRoom),
     "Permission denied: User not found by userId=99."},
    {"ModerateSuspendedAdmin", nullptr, moderate(kSuspendedAdmin, kPublicRoom),
     "Permission denied: UserStatus must be active."},
    {"ModerateSuspendedModerator",
     [](WatcherFixture &scene) { scene.setStatus(kModerator, UserStatus::Suspended); },
     moderate(kModerator, kPublicRoom), "Permission denied: UserStatus must be active."},
    {"ModerateUnknownRoom", nullptr, moderate(kAdmin, kUnknownRoom), "Permission denied: Room not found by roomId=77."},
    {"ModerateAdminNonMember", nullptr, moderate(kAdmin, kPrivateRoom),
     "Permission denied: UserToRoomRelation not found by userId=1 and roomId=20."},
    {"ModeratePrivateRoom", nullptr, moderate(kMember, kPrivateRoom),
     "Permission denied: The meeting room type expected."},
    {"ModerateAsModerator", nullptr, moderate(kModerator, kPublicRoom), "Permission granted."},
    {"ModerateAsAdmin", nullptr, moderate(kAdmin, kPublicRoom), "Permission granted."},
    {"ModerateAsMember", nullptr, moderate(kMember, kPublicRoom),
     "Permission denied: Moderator or admin rights required."},

    // Setting a moderator of a public room.
    {"SetModeratorByNonMember", nullptr, setModerator(kNonMember, kPublicRoom, kMember, true),
     "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},
    {"SetModeratorByMember", nullptr, setModerator(kMember, kPublicRoom, kOtherMember, true),
     "Permission denied: Room moderator or Admin privilege required."},
    {"SetModeratorBySuspendedAdmin", nullptr, setModerator(kSuspendedAdmin, kPublicRoom, kOtherMember, true),
     "Permission denied: Room moderator or Admin privilege required."},
    {"SetModeratorInPrivateRoom", [](WatcherFixture &scene) { scene.setModerator(kMember, kPrivateRoom, true); },
     setModerator(kMember, kPrivateRoom, kNonMember, true),
     "Permission denied: Cannot set moderator for private room."},
    {"SetModeratorTargetNonMember", nullptr, setModerator(kModerator, kPublicRoom, kNonMember, true),
     "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},
    {"SetModeratorAlreadyModerator", nullptr, setModerator(kModerator, kPublicRoom, kModerator, true),
     "Permission denied: The target user is already moderator."},
    {"SetModeratorAlreadyNotModerator", nullptr, setModerator(kAdmin, kPublicRoom, kMember, false),
     "Permission denied: The target user is already not moderator."},
    {"SetModeratorRemoveLast", nullptr, setModerator(kModerator, kPublicRoom, kModerator, false),
     "Permission denied: Cannot disable the last moderator in this room."},
    {"SetModeratorRemoveLastByAdmin", nullptr, setModerator(kAdmin, kPublicRoom, kModerator, false),
     "Permission denied: Cannot disable the last moderator in this room."},
    {"SetModeratorRemoveOneOfTwo",
     [](WatcherFixture &scene) { scene.setModerator(kOtherMember, kPublicRoom, true); },
     setModerator(kModerator, kPublicRoom, kModerator, false), "Permission granted."},
    {"SetModeratorAdd", nullptr, setModerator(kModerator, kPublicRoom, kMember, true), "Permission granted."},
    {"SetModeratorAddByAdmin", nullptr, setModerator(kAdmin, kPublicRoom, kMember, true), "Permission granted."},
};

// The empty subclass gives the parameterized suite its own name; the row data and expectDecision
// come from WatcherCaseTest.
class RoomContentWatchers : public WatcherCaseTest
{
};

TEST_P(RoomContentWatchers, Decide)
{
    // Checks the current row's decision against its expected text.
    expectDecision();
}

// watcherCaseName turns each row into a test name, so row names must stay unique and valid as
// gtest parameter names.
INSTANTIATE_TEST_SUITE_P(Cases, RoomContentWatchers, testing::ValuesIn(kRoomContentCases), watcherCaseName);

using RoomContentLogging = WatcherFixture;

// Only the moderator test logs: once for a non-member who is no administrator,
// never for an administrator, and not in the other watchers' lookups.
TEST_F(RoomContentLogging, OnlyTheModeratorTestOfANonMemberLogs)
{
    LogCapture log;
    // A non-member asking for a plain edit is refused, and the missing relation, named by the
    // requester's and room's ids, is logged exactly once.
    EXPECT_FALSE(UpdateTextMessagePermissionWatcher(kMainMessage, kNonMember, engine(), nullptr).permission().isGranted());
    EXPECT_EQ(log.count(QStringLiteral("UserToRoomRelation not found by userId=6 and roomId=10.")), 1);

    // Cleared so the following checks start from an empty log.
    log.clear();
    // Each of these meets a missing membership or an administrator, yet none may log. The cases
    // are the administrator reading and moderating a private room without membership, the
    // non-member's issue property change, and the administrator's granted delete.
    EXPECT_FALSE(ReadRoomContentPermissionWatcher(kPrivateRoom, kAdmin, engine(), nullptr).permission().isGranted());
    EXPECT_FALSE(ModeratePublicRoomPermissionWatcher(kPrivateRoom, kAdmin, engine(), nullptr).permission().isGranted());
    EXPECT_FALSE(SetIssuePropertyPermissionWatcher(kIssue, kNonMember, engine(), nullptr).permission().isGranted());
    EXPECT_TRUE(DeleteTextMessagePermissionWatcher(kMainMessage, kAdmin, engine(), nullptr).permission().isGranted());
    // Joining the captured messages into the failure text shows any stray log line.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace permission_watchers_test
