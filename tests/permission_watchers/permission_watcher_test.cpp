/*
 * Tests the PermissionWatcher base class through a subclass that never overrides the decision, and
 * through several concrete watchers built on the fixture's engine. The tests check that the base
 * decision denies and logs a critical message. They also check that a watcher decides again when
 * engine data change or when the engine reports lost writes. The changed signal must fire only
 * when the Permission value differs, whether in its flag or its reason. Further tests cover the
 * answers and log output of the admin and moderator helpers, and check that clone yields an
 * already-decided copy of the same class under the given parent.
 */
#include "permission_watchers/permission_watcher.h"

#include "log_capture.h"
#include "permission_watchers/room_content/create_text_message_permission_watcher.h"
#include "permission_watchers/room_content/read_room_content_permission_watcher.h"
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"
#include "permission_watchers/room_creation/clone_public_room_permission_watcher.h"
#include "permission_watchers/room_creation/create_public_room_permission_watcher.h"
#include "watcher_fixture.h"

#include <QtTest/QSignalSpy>

#include <memory>
#include <typeinfo>

namespace permission_watchers_test {
namespace {

// A watcher that forgot to decide: it relies on the base version.
class UndecidedPermissionWatcher : public PermissionWatcher
{
public:
    UndecidedPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent = nullptr)
        : PermissionWatcher(requesterUserId, engine, parent)
    {
    }
    // Rebuilds from the stored requester id and engine, so the copy decides for the same user
    // against the same data.
    PermissionWatcher *clone(QObject *parent) const override
    {
        return new UndecidedPermissionWatcher(m_requesterUserId, m_engine, parent);
    }
};

using PermissionWatcherBase = WatcherFixture;

TEST_F(PermissionWatcherBase, BaseDecisionLogsAndDeniesWithoutReason)
{
    UndecidedPermissionWatcher watcher(kAdmin, engine());
    // Before any explicit call, permission() already holds a denial without a reason.
    EXPECT_EQ(watcher.permission(), Permission(false));

    // The capture starts after construction, so the check below is about the explicit
    // determinePermission call.
    LogCapture log;
    EXPECT_EQ(watcher.determinePermission(), Permission(false));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Implement me in subclass")));
}

TEST_F(PermissionWatcherBase, AnswerFollowsEngineChangesAndSignalsOnlyRealChanges)
{
    // A member asking to write a regular main-thread message in the public room; the fixture's
    // starting data grant it.
    CreateTextMessagePermissionWatcher watcher(kPublicRoom, false, kMember, engine(), nullptr);
    QSignalSpy changed(&watcher, &PermissionWatcher::changed);
    EXPECT_EQ(watcher.permission(), Permission(true));

    // Another state of the same layer: an event, but the same answer.
    setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanShareScreen, PermissionState::Denied));
    // Denying screen sharing changes the layer but not this answer, so no changed signal is
    // emitted.
    EXPECT_EQ(changed.count(), 0);

    setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanSendTextMessagesInMainThread,
                        PermissionState::Denied));
    // Denying main-thread text messages turns the answer into a denial and emits once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(watcher.permission(), Permission(false));

    // Restoring all grants flips the answer back, giving the second emission.
    setBasicPublic(RoomPermissions::allGranted());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(watcher.permission(), Permission(true));
}

TEST_F(PermissionWatcherBase, LostWritesMakeTheWatcherDecideAgain)
{
    CreateTextMessagePermissionWatcher watcher(kPublicRoom, false, kMember, engine(), nullptr);
    QSignalSpy changed(&watcher, &PermissionWatcher::changed);
    {
        // A change that the watcher does not hear of...
        const QSignalBlocker blocker(engine());
        // The blocker silences every engine signal during this write, so the watcher keeps its
        // stale grant.
        setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanSendTextMessagesInMainThread,
                            PermissionState::Denied));
    }
    EXPECT_EQ(watcher.permission(), Permission(true));
    // ... until the engine reports its writes lost: the watcher reads the data again.
    emit engine()->writesLost(QStringLiteral("simulated"));
    EXPECT_EQ(watcher.permission(), Permission(false));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PermissionWatcherBase, ChangeOfReasonAloneIsAChange)
{
    // Global public-room creation is denied before the watcher exists, so its first reason names
    // the permission settings.
    setBasicGlobal(
        with(GlobalPermissions::allGranted(), &GlobalPermissions::setCanCreatePublicRoom, PermissionState::Denied));
    CreatePublicRoomPermissionWatcher watcher(kMember, engine(), nullptr);
    QSignalSpy changed(&watcher, &PermissionWatcher::changed);
    EXPECT_EQ(watcher.permission().toString(), QStringLiteral("Permission denied: Denied by permission settings."));

    // Suspending the requester keeps the flag false but replaces the reason, and the reason change
    // alone counts as a change.
    setStatus(kMember, UserStatus::Suspended);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(watcher.permission().toString(), QStringLiteral("Permission denied: User status must be active."));

    // Decided again without a change: nothing is emitted.
    watcher.update();
    // update() decides again with unchanged data; the equal Permission suppresses the signal.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PermissionWatcherBase, RequesterAdminIsActiveExistingAdministrator)
{
    LogCapture log;
    // Only the active administrator qualifies. The empty log shows that none of these lookups
    // writes a message, not even the one for the unknown user.
    EXPECT_TRUE(UndecidedPermissionWatcher(kAdmin, engine()).isRequesterAdmin());
    EXPECT_FALSE(UndecidedPermissionWatcher(kSuspendedAdmin, engine()).isRequesterAdmin());
    EXPECT_FALSE(UndecidedPermissionWatcher(kModerator, engine()).isRequesterAdmin());
    EXPECT_FALSE(UndecidedPermissionWatcher(kUnknownUser, engine()).isRequesterAdmin());
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();

    // The static helper takes a User value; a default-constructed User is not an active admin.
    EXPECT_TRUE(PermissionWatcher::isActiveAdmin(engine()->userEngine()->findUserByUserId(kAdmin)));
    EXPECT_FALSE(PermissionWatcher::isActiveAdmin(engine()->userEngine()->findUserByUserId(kSuspendedAdmin)));
    EXPECT_FALSE(PermissionWatcher::isActiveAdmin(User()));
}

TEST_F(PermissionWatcherBase, RoomModeratorNeedsMembershipAndLogsItsAbsence)
{
    LogCapture log;
    // When the membership exists, its moderator flag decides and nothing is logged.
    EXPECT_TRUE(UndecidedPermissionWatcher(kModerator, engine()).isRoomModerator(kPublicRoom));
    EXPECT_FALSE(UndecidedPermissionWatcher(kMember, engine()).isRoomModerator(kPublicRoom));
    EXPECT_TRUE(log.messages().isEmpty());

    // Without a membership the answer is false, and exactly one critical message names the user
    // and room ids of the missing relation.
    EXPECT_FALSE(UndecidedPermissionWatcher(kNonMember, engine()).isRoomModerator(kPublicRoom));
    const QList<LogCapture::Entry> entries = log.entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).type, QtCriticalMsg);
    EXPECT_EQ(entries.at(0).message, QStringLiteral("UserToRoomRelation not found by userId=6 and roomId=10."));
}

TEST_F(PermissionWatcherBase, CloneIsADecidedWatcherOfTheSameClassUnderTheParent)
{
    QObject parent;
    // The first two watchers differ only in the requested type: the first asks to turn the issue
    // into an issue again, the second is a plain edit.
    std::unique_ptr<PermissionWatcher> originals[] = {
        std::make_unique<UpdateTextMessagePermissionWatcher>(kIssue, TextMessageType::Issue, kAdmin, engine(),
                                                             nullptr),
        std::make_unique<UpdateTextMessagePermissionWatcher>(kIssue, kAdmin, engine(), nullptr),
        std::make_unique<ClonePublicRoomPermissionWatcher>(kPrivateRoom, kAdmin, engine(), nullptr),
        std::make_unique<ReadRoomContentPermissionWatcher>(kPrivateRoom, kAdmin, engine(), nullptr),
    };
    for (const std::unique_ptr<PermissionWatcher> &original : originals) {
        // The copy is a child of the stack QObject, which deletes it when the test ends; the
        // originals stay owned by their unique_ptrs.
        PermissionWatcher *copy = original->clone(&parent);
        EXPECT_EQ(copy->parent(), &parent);
        // typeid on dereferenced polymorphic pointers compares dynamic types, so each subclass
        // must override clone itself.
        EXPECT_EQ(typeid(*copy), typeid(*original));
        // An equal permission() without any update call shows the copy decided while it was being
        // built.
        EXPECT_EQ(copy->permission(), original->permission());
        // The subclasses have no meta-object of their own.
        EXPECT_STREQ(copy->metaObject()->className(), "PermissionWatcher");
    }
    // The type change travels with the copy: the retype is refused, the plain edit is not.
    EXPECT_FALSE(originals[0]->permission().isGranted());
    EXPECT_TRUE(originals[1]->permission().isGranted());
}

} // namespace
} // namespace permission_watchers_test
