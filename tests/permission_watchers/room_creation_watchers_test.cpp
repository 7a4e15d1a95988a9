/*
 * Table-driven tests of the three room-creation permission watchers: each row may change the
 * shared scene, then builds one watcher against the real engine and compares the text of its
 * permission with an exact string. The helpers below turn a requester and a subject into a
 * decision callback. WatcherCaseTest::expectDecision runs the row's setup before calling that
 * callback, so setups see the fixture's users and rooms and may replace the global layer or add
 * rooms first. Row names become the test names through watcherCaseName.
 */
#include "permission_watchers/room_creation/clone_public_room_permission_watcher.h"
#include "permission_watchers/room_creation/create_private_room_permission_watcher.h"
#include "permission_watchers/room_creation/create_public_room_permission_watcher.h"
#include "watcher_fixture.h"

namespace permission_watchers_test {
namespace {

// The watcher takes the other user before the requester, so the arguments are swapped here;
// building it with no parent and reading permission() at once makes every call a fresh decision on
// the engine's current data.
std::function<Permission(Engine *)> privateRoom(qint64 requesterUserId, qint64 otherUserId)
{
    return [=](Engine *engine) {
        return CreatePrivateRoomPermissionWatcher(otherUserId, requesterUserId, engine, nullptr).permission();
    };
}

std::function<Permission(Engine *)> publicRoom(qint64 requesterUserId)
{
    return [=](Engine *engine) { return CreatePublicRoomPermissionWatcher(requesterUserId, engine, nullptr).permission(); };
}

std::function<Permission(Engine *)> cloneRoom(qint64 requesterUserId, qint64 roomId)
{
    return [=](Engine *engine) {
        return ClonePublicRoomPermissionWatcher(roomId, requesterUserId, engine, nullptr).permission();
    };
}

void denyCreatingRooms(WatcherFixture &scene)
{
    // The layer is built from allGranted, so every other global right is granted and the
    // meeting-board denial the fixture set is not carried over; only the two creation rights are
    // refused.
    GlobalPermissions permissions = GlobalPermissions::allGranted();
    permissions.setCanCreatePrivateRoom(PermissionState::Denied);
    permissions.setCanCreatePublicRoom(PermissionState::Denied);
    scene.setBasicGlobal(permissions);
}

// A public room of kMember alone, of which the administrator is no member.
constexpr qint64 kMembersOwnRoom = 30;

void addMembersOwnRoom(WatcherFixture &scene)
{
    // Room 30 has kMember as its only relation, so the administrator (userId=1) finds no
    // UserToRoomRelation and CloneNonMemberAdmin is refused even though the room is public.
    scene.engine()->roomEngine()->createRoom(
        Room(kMembersOwnRoom, RoomType::Public, QStringLiteral("Own"), RoomProperties(), 1000, 1000),
        {UserToRoomRelation(kMember, kMembersOwnRoom, UserToRoomRelationProperties())});
}

// Expected strings are compared exactly, so the ids inside them follow the constants: 99 is
// kUnknownUser, 77 kUnknownRoom, 1 kAdmin, 6 kNonMember, 10 kPublicRoom and 30 kMembersOwnRoom.
// PrivateAlreadyExists is denied because the fixture already puts kMember and kNonMember together
// in kPrivateRoom, while -1 as the other user is granted.
const WatcherCase kRoomCreationCases[] = {
    // Private room: the self-chat test comes before any lookup.
    {"PrivateWithYourself", nullptr, privateRoom(kMember, kMember), "Permission denied: Private chat with yourself."},
    {"PrivateWithYourselfAdmin", nullptr, privateRoom(kAdmin, kAdmin), "Permission denied: Private chat with yourself."},
    {"PrivateWithYourselfUnknown", nullptr, privateRoom(kUnknownUser, kUnknownUser),
     "Permission denied: Private chat with yourself."},
    {"PrivateUnknownRequester", nullptr, privateRoom(kUnknownUser, kMember),
     "Permission denied: User not found by userId=99."},
    {"PrivateSuspended", nullptr, privateRoom(kSuspendedAdmin, kMember),
     "Permission denied: UserStatus must be active."},
    {"PrivateAdminDespiteSettingsAndExistingRoom",
     [](WatcherFixture &scene) {
         denyCreatingRooms(scene);
         // The settings denial and an existing private room between the two would each refuse an
         // ordinary user; this case expects the administrator to be granted anyway.
         scene.engine()->roomEngine()->createPrivateRoom(kAdmin, kMember);
     },
     privateRoom(kAdmin, kMember), "Permission granted."},
    {"PrivateDeniedBySettings", denyCreatingRooms, privateRoom(kMember, kModerator), "Permission denied."},
    {"PrivateDeniedBySettingsAnyUser", denyCreatingRooms, privateRoom(kMember, -1), "Permission denied."},
    {"PrivatePersonalGrantOverSettings",
     [](WatcherFixture &scene) {
         denyCreatingRooms(scene);
         // A personal global layer that grants private-room creation is expected to outweigh the
         // basic denial for kMember.
         scene.setPersonalGlobal(
             kMember, with(GlobalPermissions(), &GlobalPermissions::setCanCreatePrivateRoom, PermissionState::Granted));
     },
     privateRoom(kMember, kModerator), "Permission granted."},
    {"PrivateAnyUser", nullptr, privateRoom(kMember, -1), "Permission granted."},
    {"PrivateAlreadyExists", nullptr, privateRoom(kMember, kNonMember), "Permission denied."},
    {"PrivateNew", nullptr, privateRoom(kMember, kModerator), "Permission granted."},
    // The other user is not looked up.
    {"PrivateWithUnknownUser", nullptr, privateRoom(kMember, kUnknownUser), "Permission granted."},

    // New public room.
    {"PublicUnknownRequester", nullptr, publicRoom(kUnknownUser), "Permission denied: User not found by userId=99."},
    {"PublicSuspended", nullptr, publicRoom(kSuspendedAdmin), "Permission denied: User status must be active."},
    {"PublicAdminDespiteSettings", denyCreatingRooms, publicRoom(kAdmin), "Permission granted."},
    {"PublicDeniedBySettings", denyCreatingRooms, publicRoom(kMember),
     "Permission denied: Denied by permission settings."},
    {"PublicGranted", nullptr, publicRoom(kMember), "Permission granted."},

    // Clone: the room checks come first, for administrators too.
    {"CloneUnknownRoom", nullptr, cloneRoom(kAdmin, kUnknownRoom), "Permission denied: Room not found by roomId=77."},
    {"ClonePrivateRoom", nullptr, cloneRoom(kMember, kPrivateRoom),
     "Permission denied: Only Public room can be cloned."},
    {"ClonePrivateRoomAdmin", nullptr, cloneRoom(kAdmin, kPrivateRoom),
     "Permission denied: Only Public room can be cloned."},
    {"CloneNonMemberAdmin", addMembersOwnRoom, cloneRoom(kAdmin, kMembersOwnRoom),
     "Permission denied: UserToRoomRelation not found by userId=1 and roomId=30."},
    {"CloneNonMember", nullptr, cloneRoom(kNonMember, kPublicRoom),
     "Permission denied: UserToRoomRelation not found by userId=6 and roomId=10."},
    {"CloneUnknownRequester", nullptr, cloneRoom(kUnknownUser, kPublicRoom),
     "Permission denied: UserToRoomRelation not found by userId=99 and roomId=10."},
    {"CloneSuspended", nullptr, cloneRoom(kSuspendedAdmin, kPublicRoom),
     "Permission denied: User status must be active."},
    {"CloneAdminDespiteSettings", denyCreatingRooms, cloneRoom(kAdmin, kPublicRoom), "Permission granted."},
    {"CloneDeniedBySettings", denyCreatingRooms, cloneRoom(kMember, kPublicRoom),
     "Permission denied: Denied by permission settings."},
    {"CloneGranted", nullptr, cloneRoom(kMember, kPublicRoom), "Permission granted."},
};

class RoomCreationWatchers : public WatcherCaseTest
{
};

TEST_P(RoomCreationWatchers, Decide)
{
    // Reads this instance's row, applies its setup to this fixture and checks the decision text.
    expectDecision();
}

// Each row becomes one Decide test named after the row, so row names must be unique and usable as
// test names.
INSTANTIATE_TEST_SUITE_P(Cases, RoomCreationWatchers, testing::ValuesIn(kRoomCreationCases), watcherCaseName);

} // namespace
} // namespace permission_watchers_test
