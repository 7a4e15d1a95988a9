/*
 * Runs each call and intercom permission watcher against a table of scenes and checks the decision
 * text it reports. It then checks how filterUserIntercomSummaryByPermissions prunes a user's four
 * per-action room lists. A table row may replace one basic layer of the fixture's default
 * permissions before the watcher decides for a given room and user. The parameterized suite runs
 * one test per row, on a scene that SetUp extends with one more private room. The summary tests
 * build their own rooms on the plain fixture and compare whole summaries, printing the filtered
 * one when they differ.
 */
#include "permission_watchers/calls_and_intercom/can_call_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/can_send_nudge_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/filter_user_intercom_summary_by_permissions.h"
#include "permission_watchers/calls_and_intercom/intercom_listen_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/intercom_stream_video_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/intercom_talk_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/intercom_watch_video_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/share_screen_permission_watcher.h"
#include "watcher_fixture.h"

namespace permission_watchers_test {
namespace {

// A private room of the administrator and kMember: there the two members'
// permissions differ, the administrator having every one.
constexpr qint64 kAdminPrivateRoom = 30;

using IntercomSetter = void (RoomPermissions::*)(PermissionState);

// Returns a scene setup that makes the basic layer of private rooms (inPrivateLayer true) or
// public rooms all Granted except the one state the setter names, which becomes Denied. The lambda
// captures by value because it runs later, when its table row is used, after this call has
// returned.
std::function<void(WatcherFixture &)> intercomDenyInBasic(bool inPrivateLayer, IntercomSetter setter)
{
    return [=](WatcherFixture &scene) {
        const RoomPermissions permissions = with(RoomPermissions::allGranted(), setter, PermissionState::Denied);
        if (inPrivateLayer) {
            scene.setBasicPrivate(permissions);
        } else {
            scene.setBasicPublic(permissions);
        }
    };
}

// Each row gives a test name, an optional scene setup (nullptr keeps the fixture's default
// layers), the watcher decision for a room and user, and the text that decision must produce. With
// the default layers, nudges are denied in kPublicRoom and screen sharing in kPrivateRoom. kAdmin
// and kOtherMember are outside kPrivateRoom and are denied there. A call in kAdminPrivateRoom
// fails when kMember, the other member, may not talk or listen, although kAdmin holds every
// permission. In kPublicRoom only the caller's own state counts.
const WatcherCase kCallAndIntercomCases[] = {
    {"ShareScreenPublic", nullptr, decideWith<ShareScreenPermissionWatcher>(kPublicRoom, kMember),
     "Permission granted."},
    {"ShareScreenPrivateDenied", nullptr, decideWith<ShareScreenPermissionWatcher>(kPrivateRoom, kMember),
     "Permission denied."},
    {"NudgePublicDenied", nullptr, decideWith<CanSendNudgePermissionWatcher>(kPublicRoom, kMember),
     "Permission denied."},
    {"NudgePrivate", nullptr, decideWith<CanSendNudgePermissionWatcher>(kPrivateRoom, kMember), "Permission granted."},
    {"NudgeNonMember", nullptr, decideWith<CanSendNudgePermissionWatcher>(kPrivateRoom, kOtherMember),
     "Permission denied."},

    // The four intercom actions, each on its own state.
    {"Listen", nullptr, decideWith<IntercomListenPermissionWatcher>(kPublicRoom, kMember), "Permission granted."},
    {"ListenDenied", intercomDenyInBasic(false, &RoomPermissions::setCanIntercomListen),
     decideWith<IntercomListenPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    {"TalkWhileListenDenied", intercomDenyInBasic(false, &RoomPermissions::setCanIntercomListen),
     decideWith<IntercomTalkPermissionWatcher>(kPublicRoom, kMember), "Permission granted."},
    {"TalkDenied", intercomDenyInBasic(false, &RoomPermissions::setCanIntercomTalk),
     decideWith<IntercomTalkPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    {"WatchVideoDenied", intercomDenyInBasic(false, &RoomPermissions::setCanIntercomWatchVideo),
     decideWith<IntercomWatchVideoPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    {"StreamVideoDenied", intercomDenyInBasic(true, &RoomPermissions::setCanIntercomStreamVideo),
     decideWith<IntercomStreamVideoPermissionWatcher>(kPrivateRoom, kMember), "Permission denied."},
    {"StreamVideoNonMember", nullptr, decideWith<IntercomStreamVideoPermissionWatcher>(kPrivateRoom, kAdmin),
     "Permission denied."},
    // Without the intercom itself every intercom action and the call are denied.
    {"NoIntercomListen", intercomDenyInBasic(false, &RoomPermissions::setCanUseIntercom),
     decideWith<IntercomListenPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    {"NoIntercomTalk", intercomDenyInBasic(false, &RoomPermissions::setCanUseIntercom),
     decideWith<IntercomTalkPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    {"NoIntercomWatchVideo", intercomDenyInBasic(false, &RoomPermissions::setCanUseIntercom),
     decideWith<IntercomWatchVideoPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    {"NoIntercomStreamVideo", intercomDenyInBasic(false, &RoomPermissions::setCanUseIntercom),
     decideWith<IntercomStreamVideoPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    {"NoIntercomCall", intercomDenyInBasic(false, &RoomPermissions::setCanUseIntercom),
     decideWith<CanCallPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},

    // Calls.
    {"CallPublic", nullptr, decideWith<CanCallPermissionWatcher>(kPublicRoom, kMember), "Permission granted."},
    {"CallPublicWithoutTalk", intercomDenyInBasic(false, &RoomPermissions::setCanIntercomTalk),
     decideWith<CanCallPermissionWatcher>(kPublicRoom, kMember), "Permission denied."},
    // In a public room the other members' permissions do not count.
    {"CallPublicAsAdminWhileOthersMayNotTalk", intercomDenyInBasic(false, &RoomPermissions::setCanIntercomTalk),
     decideWith<CanCallPermissionWatcher>(kPublicRoom, kAdmin), "Permission granted."},
    {"CallPrivate", nullptr, decideWith<CanCallPermissionWatcher>(kAdminPrivateRoom, kAdmin), "Permission granted."},
    {"CallPrivateOtherMayNotTalk", intercomDenyInBasic(true, &RoomPermissions::setCanIntercomTalk),
     decideWith<CanCallPermissionWatcher>(kAdminPrivateRoom, kAdmin), "Permission denied."},
    {"CallPrivateOtherMayNotListen", intercomDenyInBasic(true, &RoomPermissions::setCanIntercomListen),
     decideWith<CanCallPermissionWatcher>(kAdminPrivateRoom, kAdmin), "Permission denied."},
    {"CallPrivateNonMember", nullptr, decideWith<CanCallPermissionWatcher>(kPrivateRoom, kAdmin), "Permission denied."},
    {"CallUnknownRoom", nullptr, decideWith<CanCallPermissionWatcher>(kUnknownRoom, kAdmin), "Permission denied."},
};

// Adds kAdminPrivateRoom on top of the base scene, so the private-call rows have a private room
// that holds both kAdmin and kMember.
class CallAndIntercomWatchers : public WatcherCaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the room is added to a scene that already exists.
        WatcherCaseTest::SetUp();
        addRoom(kAdminPrivateRoom, RoomType::Private, QString(), {kAdmin, kMember});
    }
};

TEST_P(CallAndIntercomWatchers, Decide)
{
    // All checking is done by expectDecision; each table row is one instance of this test.
    expectDecision();
}

// One test per row of kCallAndIntercomCases, named through watcherCaseName, so a failure points at
// its row.
INSTANTIATE_TEST_SUITE_P(Cases, CallAndIntercomWatchers, testing::ValuesIn(kCallAndIntercomCases), watcherCaseName);

using IntercomSummaryFilter = WatcherFixture;

// The lists are passed in the order listen, talk, watch video, stream video, matching the order of
// the summary's constructor arguments.
UserIntercomSummary intercomSummaryOf(qint64 userId, const QList<qint64> &listen, const QList<qint64> &talk,
                                      const QList<qint64> &watch, const QList<qint64> &stream)
{
    return UserIntercomSummary(userId, IntercomPeers(listen), IntercomPeers(talk), IntercomPeers(watch),
                               IntercomPeers(stream));
}

// Each list keeps, sorted and once, the rooms whose action the user may do:
// rooms 3 and 7 are the member's, room 5 is not, room 77 does not exist.
TEST_F(IntercomSummaryFilter, KeepsPermittedRoomsSortedAndOnce)
{
    addRoom(3, RoomType::Public, QStringLiteral("Three"), {kMember});
    addRoom(5, RoomType::Public, QStringLiteral("Five"), {kOtherMember});
    addRoom(7, RoomType::Public, QStringLiteral("Seven"), {kMember});
    // Denying stream video only in private rooms removes kPrivateRoom from the stream list, while
    // room 3 and kPublicRoom stay.
    setBasicPrivate(
        with(RoomPermissions::allGranted(), &RoomPermissions::setCanIntercomStreamVideo, PermissionState::Denied));

    // Worked case: listen {7, 3, 7, 5} loses room 5 and the second 7 and comes back as {3, 7}.
    // Talk keeps a single kPublicRoom and drops kUnknownRoom. The empty watch list stays empty.
    const UserIntercomSummary filtered = filterUserIntercomSummaryByPermissions(
        intercomSummaryOf(kMember, {7, 3, 7, 5}, {kPublicRoom, kUnknownRoom, kPublicRoom}, {},
                          {kPrivateRoom, kPublicRoom, 3}),
        engine());
    EXPECT_EQ(filtered, intercomSummaryOf(kMember, {3, 7}, {kPublicRoom}, {}, {3, kPublicRoom}))
        << filtered.toString().toStdString();
}

TEST_F(IntercomSummaryFilter, ReadsEachListWithItsOwnState)
{
    // Only watch video is denied, and only in public rooms, so each list must be checked against
    // its own action: three lists keep both rooms, and the watch list keeps kPrivateRoom alone.
    setBasicPublic(
        with(RoomPermissions::allGranted(), &RoomPermissions::setCanIntercomWatchVideo, PermissionState::Denied));
    const QList<qint64> rooms{kPrivateRoom, kPublicRoom};
    const UserIntercomSummary filtered =
        filterUserIntercomSummaryByPermissions(intercomSummaryOf(kMember, rooms, rooms, rooms, rooms), engine());
    // The expected lists follow sorted order, not the input order {kPrivateRoom, kPublicRoom}.
    EXPECT_EQ(filtered,
              intercomSummaryOf(kMember, {kPublicRoom, kPrivateRoom}, {kPublicRoom, kPrivateRoom}, {kPrivateRoom},
                                {kPublicRoom, kPrivateRoom}))
        << filtered.toString().toStdString();
}

TEST_F(IntercomSummaryFilter, NullStaysNull)
{
    // A default-constructed summary stays null after filtering.
    EXPECT_TRUE(filterUserIntercomSummaryByPermissions(UserIntercomSummary(), engine()).isNull());
    const UserIntercomSummary empty = intercomSummaryOf(kMember, {}, {}, {}, {});
    // A summary with four empty lists comes back equal to itself, not null, so empty and null are
    // kept apart.
    EXPECT_EQ(filterUserIntercomSummaryByPermissions(empty, engine()), empty);
}

} // namespace
} // namespace permission_watchers_test
