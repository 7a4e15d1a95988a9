/*
 * Checks how the server reacts to changes in the engine and in server properties. Alice and dave
 * start with intercom summaries naming room 12, which neither may use, so any re-check strips it.
 * The pool's userSessionUserIntercomSummaryChanged signal counts how many sessions were rewritten.
 * Created or deleted relations, a deleted room and the intercom part of the basic room permissions
 * each re-check only the sessions they concern. A second fixture forces password changes and shows
 * that withdrawing the change-password permission clears that flag only for users who had it,
 * without ending their sessions.
 */
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "session_test_support.h"

#include <QtTest/QSignalSpy>

namespace option_change_watchers_test {

using session_test::kAlice;
using session_test::kBob;
using session_test::kDave;
using session_test::kErin;

// Room 12 is erin's alone: nobody else may use the intercom there, so a
// summary naming it is filtered down whenever it is re-checked.
UserIntercomSummary summaryWithForeignRoom(qint64 userId)
{
    // The same one-room peer list fills all four peer sets of the summary.
    const IntercomPeers peers(QList<qint64>{12});
    return UserIntercomSummary(userId, peers, peers, peers, peers);
}

class IntercomPermissionsWatcherTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_alice = createSession(kAlice);
        m_dave = createSession(kDave);
        m_alice->setUserIntercomSummary(summaryWithForeignRoom(kAlice));
        m_dave->setUserIntercomSummary(summaryWithForeignRoom(kDave));
        // Made after both summaries are set, so the spy counts only rewrites caused by the test
        // itself.
        m_spy = std::make_unique<QSignalSpy>(pool(), &UserSessionPool::userSessionUserIntercomSummaryChanged);
    }

    void TearDown() override
    {
        // The spy is connected to the pool, so it is dropped before the fixture tears the pool
        // down.
        m_spy.reset();
        SessionFixture::TearDown();
    }

    bool isFiltered(UserSession *session) const
    {
        // A re-check that removes room 12 leaves the audio-streaming peers empty, which these
        // tests take as the sign of a filtered summary.
        return session->userIntercomSummary().peersToStreamAudioTo().roomIds().isEmpty();
    }

    UserSession *m_alice = nullptr;
    UserSession *m_dave = nullptr;
    std::unique_ptr<QSignalSpy> m_spy;
};

TEST_F(IntercomPermissionsWatcherTest, RelationCreatedRefiltersOnlyThatUsersSessions)
{
    // Only dave's relations change, so only his session is re-checked: one signal, and alice keeps
    // room 12.
    m_engine->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(kDave, 10, UserToRoomRelationProperties()));
    EXPECT_TRUE(isFiltered(m_dave));
    EXPECT_FALSE(isFiltered(m_alice));
    EXPECT_EQ(m_spy->count(), 1);

    // Already fitting: not written again.
    m_engine->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(kDave, 11, UserToRoomRelationProperties()));
    EXPECT_EQ(m_spy->count(), 1);
}

TEST_F(IntercomPermissionsWatcherTest, RemovedMemberStopsUsingTheRoom)
{
    // Alice's summary names room 10, where she is a member.
    const IntercomPeers peers(QList<qint64>{10});
    // Setting this summary emits the signal itself, hence the clear before the relation is
    // deleted.
    m_alice->setUserIntercomSummary(UserIntercomSummary(kAlice, peers, peers, peers, peers));
    m_spy->clear();
    m_engine->userToRoomRelationEngine()->deleteUserToRoomRelation(kAlice, 10);
    EXPECT_TRUE(isFiltered(m_alice));
    EXPECT_EQ(m_spy->count(), 1);
}

TEST_F(IntercomPermissionsWatcherTest, DeletedRoomRefiltersItsFormerMembers)
{
    const IntercomPeers peers(QList<qint64>{10});
    UserSession *bob = createSession(kBob);
    bob->setUserIntercomSummary(UserIntercomSummary(kBob, peers, peers, peers, peers));
    // Bob's summary names room 10, so deleting the room strips it from him. Dave's summary names
    // only room 12 and is left alone.
    m_engine->roomEngine()->deleteRoom(10);
    EXPECT_TRUE(bob->userIntercomSummary().peersToStreamAudioTo().roomIds().isEmpty());
    EXPECT_FALSE(isFiltered(m_dave)) << "not concerned";
}

TEST_F(IntercomPermissionsWatcherTest, OnlyIntercomPartOfBasicRoomPermissionsRefiltersEveryone)
{
    RoomPermissions screen;
    screen.setCanShareScreen(PermissionState::Denied);
    // Screen sharing and global permissions do not touch the intercom, so neither session is
    // rewritten.
    properties()->setBasicPublicRoomPermissions(screen);
    properties()->setBasicGlobalPermissions(GlobalPermissions::allDenied());
    EXPECT_FALSE(isFiltered(m_alice));
    EXPECT_FALSE(isFiltered(m_dave));
    EXPECT_EQ(m_spy->count(), 0);

    RoomPermissions talk;
    talk.setCanIntercomTalk(PermissionState::Denied);
    // Denying intercom talk in the basic private room permissions rewrites both sessions, one
    // signal each.
    properties()->setBasicPrivateRoomPermissions(talk);
    EXPECT_TRUE(isFiltered(m_alice));
    EXPECT_TRUE(isFiltered(m_dave));
    EXPECT_EQ(m_spy->count(), 2);
}

class PasswordChangeWatcherTest : public session_test::SessionFixture
{
protected:
    void forceChange(qint64 userId)
    {
        const User user = m_engine->userEngine()->findUserByUserId(userId);
        UserProperties forced = user.properties();
        forced.setIsUserForcedToChangeItsPassword(true);
        // A last-modified time of 1000 lies far in the past, so the later check that it moved to
        // at least the time of the change proves an update happened.
        m_engine->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(), user.status(),
                                                user.isAdmin(), forced, user.createdUtcMillis(), 1000));
    }

    static GlobalPermissions withChangePassword(PermissionState state)
    {
        GlobalPermissions permissions;
        permissions.setCanChangePassword(state);
        return permissions;
    }

    bool isForced(qint64 userId) const
    {
        return m_engine->userEngine()->findUserByUserId(userId).properties().isUserForcedToChangeItsPassword();
    }
};

TEST_F(PasswordChangeWatcherTest, WithdrawingThePermissionClearsEveryForcedFlag)
{
    forceChange(kAlice);
    forceChange(kErin);
    const qint64 bobLastModified = m_engine->userEngine()->findUserByUserId(kBob).lastModifiedUtcMillis();
    UserSession *aliceSession = createSession(kAlice);
    // Granting first makes the later Denied a withdrawal of a permission that was granted.
    properties()->setBasicGlobalPermissions(withChangePassword(PermissionState::Granted));

    // Another global permission changes nothing.
    GlobalPermissions other = withChangePassword(PermissionState::Granted);
    other.setCanCreatePublicRoom(PermissionState::Denied);
    properties()->setBasicGlobalPermissions(other);
    EXPECT_TRUE(isForced(kAlice));

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    properties()->setBasicGlobalPermissions(withChangePassword(PermissionState::Denied));
    for (qint64 userId : {kAlice, kErin}) {
        const User user = m_engine->userEngine()->findUserByUserId(userId);
        EXPECT_FALSE(user.properties().isUserForcedToChangeItsPassword());
        EXPECT_GE(user.lastModifiedUtcMillis(), before);
        EXPECT_EQ(user.userName(), userId == kAlice ? "alice" : "erin");
    }
    EXPECT_EQ(m_engine->userEngine()->findUserByUserId(kBob).lastModifiedUtcMillis(), bobLastModified)
        << "users without the flag are not updated";
    // Same name and hash, still active: the session lives on.
    QTest::qWait(1300);
    EXPECT_EQ(pool()->userSessionsByUserId(kAlice).value(0), aliceSession);

    // With the permission granted, a newly forced flag stays.
    forceChange(kAlice);
    properties()->setBasicGlobalPermissions(withChangePassword(PermissionState::Granted));
    EXPECT_TRUE(isForced(kAlice)) << "granting again changes nothing";
}

} // namespace option_change_watchers_test
