/*
 * Tests the user engine through the shared engine fixture: creating, updating and deleting users,
 * the timed deletion that follows a DeletionInProgress status, the lookups by email, name, id and
 * room, and the user-name validator that asks the engine. UserEngineTest adds helpers that build
 * users with fixed timestamps and seed session snapshots straight through the storage DAO.
 * UserDeletionTest builds on it with a fixed graph of rooms, messages, attachments and sessions.
 * Each test drives the engine and then checks the stored rows, the recorded engine events in their
 * order, and the captured log lines, so the events' text form and the log wording are both
 * asserted.
 */
#include "engine_fixture.h"
#include "log_capture.h"

#include "engine/engine_error.h"
#include "engine/events/user_deleted_engine_event.h"
#include "engine/events/user_updated_engine_event.h"
#include "engine/kestro_user_name_input_validator.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace engine_impl_test {
namespace {

class UserEngineTest : public EngineFixture
{
protected:
    UserEngine *users() { return m_engine->userEngine(); }

    // Builds a user with a fixed hash and the times 1000 and 2000, so a test can tell whether the
    // engine keeps the passed modification time (2000) or stamps its own.
    static User user(qint64 userId, const QString &userName, UserStatus status = UserStatus::Active)
    {
        return User(userId, userName, QStringLiteral("hash"), status, false, UserProperties(), 1000, 2000);
    }

    void addSnapshot(const QByteArray &sessionId, qint64 userId)
    {
        // Seeds the snapshot through the DAO instead of the engine, so only the deletion cascade
        // is under test.
        m_storage->userSessionSnapshotDao()->insertUserSessionSnapshot(
            UserSessionSnapshot(sessionId, userId, UserSessionSnapshotProperties(), 1000));
    }

    QList<QByteArray> snapshotSessionIds()
    {
        QList<QByteArray> ids;
        for (const UserSessionSnapshot &snapshot : m_storage->userSessionSnapshotDao()->allUserSessionSnapshots()) {
            ids.append(snapshot.userSessionId());
        }
        // Sorted so that comparisons do not depend on the order in which the DAO returns rows.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(UserEngineTest, CreateUserStoresAsGivenAndRefusesAnExistingId)
{
    users()->createUser(user(5, "alice"));
    EXPECT_EQ(storedUser(5).userName(), "alice");
    // The modification time is stored as passed (2000), not replaced by the current time.
    EXPECT_EQ(storedUser(5).lastModifiedUtcMillis(), 2000);

    LogCapture log;
    // A second create with the same id is refused with a critical log line and leaves the first
    // row untouched, so only the first create produced an event.
    users()->createUser(user(5, "other"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "User already exists with userId= 5"));
    EXPECT_EQ(storedUser(5).userName(), "alice");
    EXPECT_EQ(m_events->texts(), QStringList{"UserCreatedEngineEvent[]"});
    EXPECT_EQ(m_events->types(), QList<int>{EngineEventType::UserCreatedEngineEvent});
}

// USER_NAME is unique and users are written with INSERT OR REPLACE: storing a
// taken name would silently delete the account that holds it.
TEST_F(UserEngineTest, NameHeldByAnotherUserIsRefused)
{
    users()->createUser(user(1, "alice"));
    users()->createUser(user(2, "bob"));
    m_events->clear();

    LogCapture log;
    // A new user and a rename onto a taken name are both refused with the same log line, hence the
    // count of 2, and neither emits an event.
    users()->createUser(user(3, "alice"));
    users()->updateUser(user(2, "alice"));
    EXPECT_EQ(log.count("Username is already taken by userId= 1"), 2);
    EXPECT_TRUE(m_events->texts().isEmpty());
    EXPECT_EQ(users()->selectAllUsers().userIds(), FlatSet<qint64>({1, 2}));
    EXPECT_EQ(storedUser(2).userName(), "bob");

    // Keeping one's own name is no conflict.
    users()->updateUser(user(2, "bob", UserStatus::Suspended));
    EXPECT_EQ(storedUser(2).status(), UserStatus::Suspended);
}

TEST_F(UserEngineTest, UpdateUserAnnouncesNewAndOldAndRefusesMissing)
{
    users()->createUser(user(1, "alice"));
    m_events->clear();
    QList<std::pair<User, User>> seen;
    // The event carries both the new user and the previously stored one; they are copied out here
    // so their names can be compared.
    m_events->setOnEvent([&seen](const EngineEvent &event) {
        if (event.type() == EngineEventType::UserUpdatedEngineEvent) {
            const auto &updated = static_cast<const UserUpdatedEngineEvent &>(event);
            seen.append({updated.user(), updated.oldUser()});
        }
    });

    // An update that changes nothing is still announced, with equal new and old names.
    users()->updateUser(user(1, "alice"));
    users()->updateUser(user(1, "alicia"));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].first.userName(), "alice");
    EXPECT_EQ(seen[0].second.userName(), "alice");
    EXPECT_EQ(seen[1].first.userName(), "alicia");
    EXPECT_EQ(seen[1].second.userName(), "alice");

    LogCapture log;
    // Updating an id that has no row logs a warning, creates nothing and emits no event; the
    // quotes in the expected text are part of the logged message.
    users()->updateUser(user(9, "nobody"));
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"User not found by userId=9.\""));
    EXPECT_TRUE(storedUser(9).isNull());
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(UserEngineTest, UserSetToDeletionInProgressIsDeletedAboutASecondLater)
{
    users()->createUser(user(1, "alice"));
    m_events->clear();
    QElapsedTimer timer;
    timer.start();
    // Setting DeletionInProgress is announced at once as an update; the deletion itself comes
    // later, which the wait below observes.
    users()->updateUser(user(1, "alice", UserStatus::DeletionInProgress));
    EXPECT_EQ(eventNames(), QStringList{"UserUpdatedEngineEvent"});

    ASSERT_TRUE(QTest::qWaitFor([this] { return storedUser(1).isNull(); }, 30000));
    // The lower bound of 900 ms shows that the deletion was deferred and not done inside
    // updateUser.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_EQ(eventNames().constLast(), "UserDeletedEngineEvent");
}

// The scheduled deletion looks at the stored user when it is due.
TEST_F(UserEngineTest, ScheduledDeletionIsDroppedWhenTheUserIsPutBackOrAlreadyGone)
{
    users()->createUser(user(1, "alice"));
    users()->createUser(user(2, "bob"));
    users()->updateUser(user(1, "alice", UserStatus::DeletionInProgress));
    users()->updateUser(user(1, "alice", UserStatus::Active));
    users()->updateUser(user(2, "bob", UserStatus::DeletionInProgress));
    // Bob is put into DeletionInProgress twice, so two deletions are scheduled for him; Alice's
    // was scheduled before she was made Active again.
    users()->updateUser(user(2, "bob", UserStatus::DeletionInProgress));

    LogCapture log;
    ASSERT_TRUE(QTest::qWaitFor([this] { return storedUser(2).isNull(); }, 30000));
    // The other two deletions fall due with it: Alice's, and Bob's second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.count(QStringLiteral("Scheduled deletion dropped")) >= 2; }, 30000));
    // Alice stays because her due deletion finds her active again. Bob is deleted exactly once;
    // his second due deletion finds no row and is dropped quietly, without the not-found warning
    // that updateUser and deleteUser give.
    EXPECT_FALSE(storedUser(1).isNull());
    EXPECT_EQ(m_events->texts().count(QStringLiteral("UserDeletedEngineEvent[m_userId=2, "
                                                     "m_deletedAttachmentIds.size()=0, m_usersToNotify={2}]")),
              1);
    EXPECT_FALSE(log.contains("User not found"));
}

TEST_F(UserEngineTest, DeletingAUserWithNothingStillAnnouncesThePicture)
{
    addUser(1);
    // User 8 gets the same flag as the administrator 9 of the deletion tests, and so it is
    // notified of user 1's deletion although the two share no room.
    addUser(8, true);
    // A user without a picture still gets a picture-deleted event, sent before the user-deleted
    // one.
    users()->deleteUser(1);
    EXPECT_TRUE(storedUser(1).isNull());
    EXPECT_EQ(m_events->texts(),
              QStringList({"UserPictureDeletedEngineEvent[m_userId=1]",
                           "UserDeletedEngineEvent[m_userId=1, m_deletedAttachmentIds.size()=0, m_usersToNotify={1,8}]"}));

    LogCapture log;
    m_events->clear();
    // Deleting the same user again only warns and emits no event.
    users()->deleteUser(1);
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"User not found by userId=1.\""));
    EXPECT_TRUE(m_events->texts().isEmpty());
}

// User 1 (to be deleted) shares public room 10 with user 2 and private room
// 11 with user 3; user 9 is an administrator. Message 100 of user 1 in room
// 10 has attachment 500 with tasks and a reply 101 of user 2; message 110 of
// user 3 in room 11 has attachment 510 with tasks. Users 1 and 2 have stored
// sessions.
class UserDeletionTest : public UserEngineTest
{
protected:
    void SetUp() override
    {
        // The fixture's setup runs first so that the engine and storage exist before the graph in
        // the comment above is seeded.
        UserEngineTest::SetUp();
        for (qint64 userId : {1, 2, 3}) {
            addUser(userId);
        }
        addUser(9, true);
        addRoom(10, RoomType::Public, {1, 2});
        addRoom(11, RoomType::Private, {1, 3});
        addMessage(100, 1, 10);
        addMessage(101, 2, 10, 100);
        addMessage(110, 3, 11);
        addAttachmentWithTasks(500, 100, 10);
        addAttachmentWithTasks(510, 110, 11);
        addSnapshot("session-1", 1);
        addSnapshot("session-2", 2);
    }

    // Checks samples of every kind of row the cascade touches; it is used after a failed deletion
    // and again after reopening, to show that the rollback reached the database.
    void expectEverythingOfUser1Intact()
    {
        EXPECT_FALSE(storedUser(1).isNull());
        EXPECT_TRUE(hasMessage(100));
        EXPECT_TRUE(hasMessage(110));
        EXPECT_TRUE(hasAttachment(500));
        EXPECT_TRUE(hasTasks(510));
        EXPECT_FALSE(m_engine->roomEngine()->findRoomByRoomId(11).isNull());
        EXPECT_TRUE(isMember(1, 10));
        EXPECT_TRUE(isMember(3, 11));
        EXPECT_EQ(snapshotSessionIds(), QList<QByteArray>({"session-1", "session-2"}));
    }
};

TEST_F(UserDeletionTest, DeleteUserRemovesEverythingThatBelongsToTheUser)
{
    FlatSet<qint64> deletedAttachmentIds;
    m_events->setOnEvent([&deletedAttachmentIds](const EngineEvent &event) {
        if (event.type() == EngineEventType::UserDeletedEngineEvent) {
            deletedAttachmentIds = static_cast<const UserDeletedEngineEvent &>(event).deletedAttachmentIds();
        }
    });
    users()->deleteUser(1);

    EXPECT_TRUE(storedUser(1).isNull());
    EXPECT_FALSE(hasMessage(100));
    EXPECT_FALSE(hasAttachment(500));
    EXPECT_FALSE(hasTasks(500));
    // Replies of others stay; the private room goes with all its messages.
    EXPECT_TRUE(hasMessage(101));
    EXPECT_FALSE(hasMessage(110));
    EXPECT_FALSE(hasAttachment(510));
    EXPECT_TRUE(m_engine->roomEngine()->findRoomByRoomId(11).isNull());
    EXPECT_FALSE(m_engine->roomEngine()->findRoomByRoomId(10).isNull());
    // User 1 leaves public room 10, which survives with user 2 still in it.
    EXPECT_FALSE(isMember(1, 10));
    EXPECT_TRUE(isMember(2, 10));
    EXPECT_EQ(snapshotSessionIds(), QList<QByteArray>{"session-2"});

    // The user event lists only attachment 500 from user 1's own message; 510 went with the
    // private room and is counted in that room's event instead.
    EXPECT_EQ(deletedAttachmentIds, FlatSet<qint64>({500}));
    // Expected order: the task deletions of both attachments, the private room's relations and the
    // room itself, user 1's relation to the public room, the picture, and last the user, whose
    // notified set joins the room partners 2 and 3 with the administrator 9.
    EXPECT_EQ(m_events->texts(),
              QStringList({
                  "AttachmentUploadTaskDeletedEngineEvent[m_deletedAttachmentUploadTask="
                      + AttachmentUploadTask(500, "/up/500", AttachmentUploadTaskState::Active).toString() + "]",
                  "AttachmentDownloadTaskDeletedEngineEvent[m_deletedAttachmentDownloadTask="
                      + AttachmentDownloadTask(500, "/down/500", AttachmentDownloadTaskState::Active).toString()
                      + "]",
                  "AttachmentUploadTaskDeletedEngineEvent[m_deletedAttachmentUploadTask="
                      + AttachmentUploadTask(510, "/up/510", AttachmentUploadTaskState::Active).toString() + "]",
                  "AttachmentDownloadTaskDeletedEngineEvent[m_deletedAttachmentDownloadTask="
                      + AttachmentDownloadTask(510, "/down/510", AttachmentDownloadTaskState::Active).toString()
                      + "]",
                  "UserToRoomRelationDeletedEngineEvent[m_userId=1, m_roomId=11, m_usersToNotify={1,3}]",
                  "UserToRoomRelationDeletedEngineEvent[m_userId=3, m_roomId=11, m_usersToNotify={1,3}]",
                  "RoomDeletedEngineEvent[m_roomId=11, m_deletedAttachmentIds.size()=1, m_usersToNotify={1,3}]",
                  "UserToRoomRelationDeletedEngineEvent[m_userId=1, m_roomId=10, m_usersToNotify={1,2}]",
                  "UserPictureDeletedEngineEvent[m_userId=1]",
                  "UserDeletedEngineEvent[m_userId=1, m_deletedAttachmentIds.size()=1, m_usersToNotify={1,2,3,9}]",
              }));

    // Reopening reads the database again, so the deletion must have been committed, and reply 101
    // must have survived in storage.
    reopenEngine();
    EXPECT_TRUE(storedUser(1).isNull());
    EXPECT_TRUE(hasMessage(101));
}

TEST_F(UserDeletionTest, FailureAtTheEndOfTheCascadeRollsEverythingBack)
{
    // Makes storage fail when user 1's USER row is deleted, the last write of the cascade, so
    // every earlier deletion must be undone and no event may be sent.
    failOn("DELETE", "USER", "OLD.USER_ID = 1");
    EXPECT_THROW(users()->deleteUser(1), StorageException);
    EXPECT_TRUE(m_events->texts().isEmpty());
    expectEverythingOfUser1Intact();

    reopenEngine();
    expectEverythingOfUser1Intact();
}

// A failure in a nested engine operation (the private room's deletion)
// takes the whole user deletion back.
TEST_F(UserDeletionTest, FailureInANestedOperationRollsBackTheOuterOne)
{
    // Fails the deletion of room 11, which the nested room deletion performs partway through the
    // cascade.
    failOn("DELETE", "ROOM", "OLD.ROOM_ID = 11");
    EXPECT_THROW(users()->deleteUser(1), StorageException);
    EXPECT_TRUE(m_events->texts().isEmpty());
    expectEverythingOfUser1Intact();
}

TEST_F(UserEngineTest, Lookups)
{
    // Users 1 and 2 hold the same address in different case; users 2 and 3 get the flag that puts
    // them in every notification set below.
    addUser(1, false, "Alice@Example.com");
    addUser(2, true, "alice@example.com");
    addUser(3, true);
    UserProperties properties;
    properties.setEmailAddresses({"first@example.com", "second@example.com"});
    m_storage->userDao()->insertOrReplaceUser(
        User(4, "dave", "hash", UserStatus::Active, false, properties, 1000, 1000));
    addRoom(10, RoomType::Public, {1, 4});
    addRoom(11, RoomType::Public, {4});

    // The match ignores case; both users 1 and 2 match, and the test expects user 1.
    EXPECT_EQ(users()->findUserByEmailAddress("ALICE@example.COM").userId(), 1);
    EXPECT_EQ(users()->findUserByEmailAddress("first@example.com").userId(), 4);
    // Only a user's first address is found; user 4's second address gives no match.
    EXPECT_TRUE(users()->findUserByEmailAddress("second@example.com").isNull());
    // Surrounding spaces are not trimmed before matching.
    EXPECT_TRUE(users()->findUserByEmailAddress(" alice@example.com").isNull());

    EXPECT_EQ(users()->findUserByUserName("dave").userId(), 4);
    // Names are matched exactly, case included.
    EXPECT_TRUE(users()->findUserByUserName("Dave").isNull());
    // The unknown id 7 is left out without error.
    EXPECT_EQ(users()->selectUsersByUserIds(FlatSet<qint64>({2, 4, 7})).userIds(), FlatSet<qint64>({2, 4}));
    EXPECT_EQ(users()->selectUsersByRoomId(10).userIds(), FlatSet<qint64>({1, 4}));
    EXPECT_EQ(users()->userIdsByRoomId(10).values(), (QList<qint64>{1, 4}));
    EXPECT_EQ(users()->userIdsByRoomId(11), FlatSet<qint64>({4}));
    EXPECT_TRUE(users()->userIdsByRoomId(12).values().isEmpty());
    // User 1 gets itself, the flagged users 2 and 3, and user 4 from room 10; the unknown id 7
    // still gets itself and the flagged users.
    EXPECT_EQ(users()->usersToNotifyAboutUser(1), FlatSet<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(users()->usersToNotifyAboutUser(7), FlatSet<qint64>({2, 3, 7}));
}

TEST_F(UserEngineTest, UserNameValidatorRefusesTakenNames)
{
    users()->createUser(user(1, "bob"));
    // Built over the engine so that it can see the stored names.
    KestroUserNameInputValidator validator(m_engine.get(), nullptr);

    const InputValidationResult taken = validator.validate("bob");
    EXPECT_FALSE(taken.isValid());
    EXPECT_EQ(taken.input(), "bob");
    EXPECT_EQ(taken.message(), "The \"bob\" username is already taken");
    EXPECT_EQ(taken.color(), "#ff0000");

    // The base hands names back in lower case, the form that is stored.
    const InputValidationResult takenInOtherCase = validator.validate("Bob");
    EXPECT_FALSE(takenInOtherCase.isValid());
    // The message repeats the text as typed, not the lower-cased form.
    EXPECT_EQ(takenInOtherCase.message(), "The \"Bob\" username is already taken");

    UserNameInputValidator base;
    // For empty, malformed and free names the validator must give exactly the base validator's
    // result.
    for (const QString &text : {QString(), QStringLiteral("bad name"), QStringLiteral("carol")}) {
        const InputValidationResult expected = base.validate(text);
        const InputValidationResult actual = validator.validate(text);
        EXPECT_EQ(actual.isValid(), expected.isValid()) << text.toStdString();
        EXPECT_EQ(actual.message(), expected.message()) << text.toStdString();
        EXPECT_EQ(actual.input(), expected.input()) << text.toStdString();
    }
    EXPECT_EQ(validator.hintText(), base.hintText());
}

} // namespace
} // namespace engine_impl_test
