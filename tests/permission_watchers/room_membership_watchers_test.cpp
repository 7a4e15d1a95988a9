/*
 * Table-driven and event tests of the room membership watchers: adding a user to one or many
 * public rooms, removing or leaving, the self-add and self-remove checks on their own, deleting a
 * room, and pinning, archiving or muting. RoomMembershipWatchers adds three extra public rooms
 * before each row, then runs the row's setup and compares the watcher's permission text exactly.
 * The two RoomStateWatcher tests use the plain scene and a LogCapture to check what the pinning
 * watcher logs and when it decides again after engine changes.
 */
#include "log_capture.h"
#include "permission_watchers/room_membership/add_user_to_public_room_permission_watcher.h"
#include "permission_watchers/room_membership/add_user_to_public_rooms_permission_watcher.h"
#include "permission_watchers/room_membership/can_user_self_add_to_room_permission_watcher.h"
#include "permission_watchers/room_membership/can_user_self_remove_from_room_permission_watcher.h"
#include "permission_watchers/room_membership/delete_room_permission_watcher.h"
#include "permission_watchers/room_membership/remove_user_from_public_room_permission_watcher.h"
#include "permission_watchers/room_membership/set_room_pinned_or_archived_or_muted_permission_watcher.h"
#include "watcher_fixture.h"

namespace permission_watchers_test {
namespace {

// Public rooms of kModerator alone (3, 5) and of kOtherMember alone (40); room 4 does not exist.
constexpr qint64 kRoomThree = 3;
// Never created by addMembershipRooms, so a room list containing it has a missing room between two
// valid ones.
constexpr qint64 kRoomFour = 4;
constexpr qint64 kRoomFive = 5;
constexpr qint64 kForeignPublicRoom = 40;

// setRoomProperties replaces the room's whole properties, so this starts from a default
// RoomProperties and sets only the two self-membership flags; any other property the room had
// returns to its default.
std::function<void(WatcherFixture &)> membershipRoomFlags(qint64 roomId, bool canSelfAdd, bool canSelfRemove)
{
    return [=](WatcherFixture &scene) {
        RoomProperties properties;
        properties.setCanUserSelfAddToThisRoom(canSelfAdd);
        properties.setCanUserSelfRemoveFromThisRoom(canSelfRemove);
        scene.setRoomProperties(roomId, properties);
    };
}

std::function<void(WatcherFixture &)> membershipSecondModerator()
{
    // A second moderator of kPublicRoom is what lets kModerator leave in OneOfTwoModeratorsLeaves,
    // since the fixture otherwise makes kModerator its only moderator.
    return [](WatcherFixture &scene) { scene.setModerator(kOtherMember, kPublicRoom, true); };
}

std::function<Permission(Engine *)> addUserBy(qint64 requesterUserId, qint64 userId, qint64 roomId)
{
    // decideWith passes the subject user and room before the requester, then the engine and a null
    // parent.
    return decideWith<AddUserToPublicRoomPermissionWatcher>(userId, roomId, requesterUserId);
}

std::function<Permission(Engine *)> addUserToRoomsBy(qint64 requesterUserId, qint64 userId,
                                                     const QList<qint64> &roomIds)
{
    // decideWith takes its arguments by value and captures them by copy, so the braced room list
    // of a table row stays valid when the row is decided later.
    return decideWith<AddUserToPublicRoomsPermissionWatcher>(userId, roomIds, requesterUserId);
}

std::function<Permission(Engine *)> removeUserBy(qint64 requesterUserId, qint64 userId, qint64 roomId)
{
    return decideWith<RemoveUserFromPublicRoomPermissionWatcher>(userId, roomId, requesterUserId);
}

// AddToRoomsStopsAtMissingRoom expects a plain denial because room 4 does not exist,
// AddToRoomsPassesReasonOn expects the reason for kMember already being in kPublicRoom, and an
// empty list is granted even for an unknown user. With kModerator the only moderator, both the
// administrator removing it and its own leaving are refused. RemoveNonMember's ids are
// kNonMember=6 and kPublicRoom=10; DeleteByNonMember's are kOtherMember=5 and kPrivateRoom=20.
const WatcherCase kRoomMembershipCases[] = {
    // Adding.
    {"AddByModerator", nullptr, addUserBy(kModerator, kNonMember, kPublicRoom), "Permission granted."},
    {"AddByMemberWithoutSelfAdd", nullptr, addUserBy(kMember, kNonMember, kPublicRoom), "Permission denied."},
    {"AddByMemberWithSelfAdd", membershipRoomFlags(kPublicRoom, true, true),
     addUserBy(kMember, kNonMember, kPublicRoom), "Permission granted."},
    {"AddSelfWithSelfAdd", membershipRoomFlags(kPublicRoom, true, true), addUserBy(kNonMember, kNonMember, kPublicRoom),
     "Permission granted."},
    {"AddMember", nullptr, addUserBy(kModerator, kMember, kPublicRoom), "Permission denied: User is already in Room."},
    {"AddUnknownUser", membershipRoomFlags(kPublicRoom, true, true), addUserBy(kMember, kUnknownUser, kPublicRoom),
     "Permission denied: User is not exists."},
    {"AddToPrivateRoom", nullptr, addUserBy(kMember, kOtherMember, kPrivateRoom), "Permission denied."},
    {"AddToUnknownRoom", nullptr, addUserBy(kAdmin, kNonMember, kUnknownRoom), "Permission denied."},
    {"AddByAdminNonMember", nullptr, addUserBy(kAdmin, kMember, kForeignPublicRoom), "Permission granted."},
    {"AddBySuspendedAdmin", nullptr, addUserBy(kSuspendedAdmin, kNonMember, kPublicRoom), "Permission denied."},
    {"AddToRoomsStopsAtMissingRoom", nullptr,
     addUserToRoomsBy(kModerator, kNonMember, {kRoomThree, kRoomFour, kRoomFive}), "Permission denied."},
    {"AddToRooms", nullptr, addUserToRoomsBy(kModerator, kNonMember, {kRoomThree, kRoomFive, kPublicRoom}),
     "Permission granted."},
    {"AddToRoomsPassesReasonOn", nullptr, addUserToRoomsBy(kModerator, kMember, {kRoomThree, kPublicRoom}),
     "Permission denied: User is already in Room."},
    {"AddToNoRooms", nullptr, addUserToRoomsBy(kMember, kUnknownUser, {}), "Permission granted."},

    // Removing and leaving.
    {"RemoveByModerator", nullptr, removeUserBy(kModerator, kMember, kPublicRoom), "Permission granted."},
    {"RemoveByMember", nullptr, removeUserBy(kMember, kOtherMember, kPublicRoom), "Permission denied."},
    {"RemoveByAdminNonMember", nullptr, removeUserBy(kAdmin, kOtherMember, kForeignPublicRoom), "Permission denied."},
    {"RemoveNonMember", nullptr, removeUserBy(kModerator, kNonMember, kPublicRoom),
     "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},
    {"RemoveLastModerator", nullptr, removeUserBy(kAdmin, kModerator, kPublicRoom),
     "Permission denied: Removing last Moderator from Public Room is forbidden."},
    {"LastModeratorLeaves", nullptr, removeUserBy(kModerator, kModerator, kPublicRoom),
     "Permission denied: Removing last Moderator from Public Room is forbidden."},
    {"OneOfTwoModeratorsLeaves", membershipSecondModerator(), removeUserBy(kModerator, kModerator, kPublicRoom),
     "Permission granted."},
    {"ModeratorLeavesWithoutSelfRemove",
     [](WatcherFixture &scene) {
         // With a second moderator present, this case checks that a moderator may leave even with
         // self-remove off, unlike MemberLeavesWithoutSelfRemove.
         membershipSecondModerator()(scene);
         // The moderator change touches a membership and this one the room, so neither setup
         // overwrites the other.
         membershipRoomFlags(kPublicRoom, false, false)(scene);
     },
     removeUserBy(kModerator, kModerator, kPublicRoom), "Permission granted."},
    {"MemberLeaves", nullptr, removeUserBy(kMember, kMember, kPublicRoom), "Permission granted."},
    {"MemberLeavesWithoutSelfRemove", membershipRoomFlags(kPublicRoom, false, false),
     removeUserBy(kMember, kMember, kPublicRoom), "Permission denied."},
    {"AdminLeavesWithoutSelfRemove", membershipRoomFlags(kPublicRoom, false, false),
     removeUserBy(kAdmin, kAdmin, kPublicRoom), "Permission granted."},
    {"LeavePrivateRoom", nullptr, removeUserBy(kMember, kMember, kPrivateRoom), "Permission denied."},

    // The inner watchers on their own.
    {"SelfAddUnknownRoom", nullptr, decideWith<CanUserSelfAddToRoomPermissionWatcher>(kUnknownRoom, kMember),
     "Permission denied: Room not found by roomId=77."},
    {"SelfAddPrivateRoom", nullptr, decideWith<CanUserSelfAddToRoomPermissionWatcher>(kPrivateRoom, kAdmin),
     "Permission denied: Only RoomType::Public is allowed."},
    {"SelfRemovePrivateRoom", nullptr, decideWith<CanUserSelfRemoveFromRoomPermissionWatcher>(kPrivateRoom, kMember),
     "Permission denied: Only RoomType::Public is allowed."},
    {"SelfRemoveByAdminNonMember", membershipRoomFlags(kForeignPublicRoom, false, false),
     decideWith<CanUserSelfRemoveFromRoomPermissionWatcher>(kForeignPublicRoom, kAdmin), "Permission granted."},

    // Deleting a room or clearing its history.
    {"DeleteByUnknownUser", nullptr, decideWith<DeleteRoomPermissionWatcher>(kPublicRoom, kUnknownUser),
     "Permission denied: User not found by userId=99."},
    {"DeleteBySuspendedAdmin", nullptr, decideWith<DeleteRoomPermissionWatcher>(kPublicRoom, kSuspendedAdmin),
     "Permission denied: UserStatus must be active."},
    {"DeleteUnknownRoom", nullptr, decideWith<DeleteRoomPermissionWatcher>(kUnknownRoom, kAdmin),
     "Permission denied: Room not found by roomId=77."},
    {"DeleteByAdminNonMember", nullptr, decideWith<DeleteRoomPermissionWatcher>(kPrivateRoom, kAdmin),
     "Permission granted."},
    {"DeleteByNonMember", nullptr, decideWith<DeleteRoomPermissionWatcher>(kPrivateRoom, kOtherMember),
     "Permission denied: UserToRoomRelation not found by userId=5 and roomId=20."},
    {"DeletePrivateByMember", nullptr, decideWith<DeleteRoomPermissionWatcher>(kPrivateRoom, kNonMember),
     "Permission granted."},
    {"DeletePublicByModerator", nullptr, decideWith<DeleteRoomPermissionWatcher>(kPublicRoom, kModerator),
     "Permission granted."},
    {"DeletePublicByMember", nullptr, decideWith<DeleteRoomPermissionWatcher>(kPublicRoom, kMember),
     "Permission denied: Unhandled RoomType:Public."},

    // Pinning, archiving, muting.
    {"PinOwnRoom", nullptr, decideWith<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(kPrivateRoom, kMember),
     "Permission granted."},
    {"PinForeignRoom", nullptr, decideWith<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(kPrivateRoom, kAdmin),
     "Permission denied."},
    {"PinUnknownRoom", nullptr, decideWith<SetRoomPinnedOrArchivedOrMutedPermissionWatcher>(kUnknownRoom, kMember),
     "Permission denied."},
};

// Rooms 3 and 5 have kModerator as sole member and moderator, so adding kNonMember to both is
// granted; room 40 belongs to kOtherMember alone, giving the administrator a public room where it
// has no relation.
void addMembershipRooms(WatcherFixture &scene)
{
    scene.addRoom(kRoomThree, RoomType::Public, QStringLiteral("Three"), {kModerator}, {kModerator});
    scene.addRoom(kRoomFive, RoomType::Public, QStringLiteral("Five"), {kModerator}, {kModerator});
    scene.addRoom(kForeignPublicRoom, RoomType::Public, QStringLiteral("Foreign"), {kOtherMember}, {kOtherMember});
}

class RoomMembershipWatchers : public WatcherCaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp builds the engine and the shared scene first; these rooms exist before
        // expectDecision runs any row's setup, so a row such as SelfRemoveByAdminNonMember can
        // change room 40's flags.
        WatcherCaseTest::SetUp();
        addMembershipRooms(*this);
    }
};

TEST_P(RoomMembershipWatchers, Decide)
{
    expectDecision();
}

INSTANTIATE_TEST_SUITE_P(Cases, RoomMembershipWatchers, testing::ValuesIn(kRoomMembershipCases), watcherCaseName);

using RoomStateWatcher = WatcherFixture;

TEST_F(RoomStateWatcher, PinningLogsTheMissingRoomOrMembership)
{
    LogCapture log;
    // The administrator is no member of kPrivateRoom, so the decision is a denial; the reason is
    // not in the permission text but in a critical log line, checked next.
    EXPECT_FALSE(SetRoomPinnedOrArchivedOrMutedPermissionWatcher(kPrivateRoom, kAdmin, engine(), nullptr)
                     .permission()
                     .isGranted());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("UserToRoomRelation not found by userId=1 and roomId=20.")));
    // An unknown room logs the room lookup failure instead.
    EXPECT_FALSE(SetRoomPinnedOrArchivedOrMutedPermissionWatcher(kUnknownRoom, kAdmin, engine(), nullptr)
                     .permission()
                     .isGranted());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Room not found by roomId=77.")));
}

// The pinning watcher decides again only when a membership of its own room is
// updated; every decision of a non-member writes one log line.
TEST_F(RoomStateWatcher, PinningDecidesAgainOnlyOnMembershipUpdatesOfItsRoom)
{
    LogCapture log;
    // The line written for kNonMember, who has no relation in kPublicRoom; counting it shows how
    // many times the watcher has decided.
    const QString notFound = QStringLiteral("UserToRoomRelation not found by userId=6 and roomId=10.");
    SetRoomPinnedOrArchivedOrMutedPermissionWatcher watcher(kPublicRoom, kNonMember, engine(), nullptr);
    ASSERT_FALSE(watcher.permission().isGranted());
    // One decision so far.
    ASSERT_EQ(log.count(notFound), 1);

    setModerator(kMember, kPrivateRoom, true); // a membership update of another room
    setNickname(kMember, QStringLiteral("Mia")); // no membership at all
    // Neither change concerns a membership of kPublicRoom, so no new decision and no new line.
    EXPECT_EQ(log.count(notFound), 1);

    // The new membership (a creation, not an update) goes unnoticed...
    engine()->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(kNonMember, kPublicRoom, UserToRoomRelationProperties()));
    // permission() returns the stored decision rather than looking the relation up again.
    EXPECT_FALSE(watcher.permission().isGranted());
    // ...until a membership of the room is updated, whoever's it is.
    setModerator(kOtherMember, kPublicRoom, true);
    // Granted now, since the new decision finds the relation created above.
    EXPECT_TRUE(watcher.permission().isGranted());
    // Still one line: the granted decision found the relation and logged nothing.
    EXPECT_EQ(log.count(notFound), 1);
}

} // namespace
} // namespace permission_watchers_test
