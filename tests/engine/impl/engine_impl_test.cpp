/*
 * Tests EngineImpl as the owner of the storage and every sub-engine, and how it delivers events.
 * Listeners on Engine::engineEvent receive events in connection order; during a cascade or an
 * EngineOperationScope, events are held until the writes are done and the operation ends. A
 * failing operation rolls back its own writes and drops its events, while earlier writes in the
 * same pass stay. The fixture's m_events records each delivered event and can run a callback on
 * it.
 */
#include "engine_fixture.h"

#include "engine/attachment_download_task_engine.h"
#include "engine/attachment_engine.h"
#include "engine/attachment_upload_task_engine.h"
#include "engine/impl/engine_operation_scope.h"
#include "engine/local_data_item_engine.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "engine/user_session_snapshot_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

namespace engine_impl_test {
namespace {

using engine_impl::EngineOperationScope;

class EngineImplTest : public EngineFixture
{
protected:
    // Gives a user named "user<id>" with fixed timestamps.
    static User user(qint64 userId)
    {
        return User(userId, QStringLiteral("user%1").arg(userId), "hash", UserStatus::Active, false,
                    UserProperties(), 1000, 1000);
    }
};

TEST_F(EngineImplTest, OwnsTheStorageAndTheEngines)
{
    const QList<QObject *> engines{
        m_engine->userEngine(),
        m_engine->userPictureEngine(),
        m_engine->roomEngine(),
        m_engine->userToRoomRelationEngine(),
        m_engine->textMessageEngine(),
        m_engine->attachmentEngine(),
        m_engine->attachmentUploadTaskEngine(),
        m_engine->attachmentDownloadTaskEngine(),
        m_engine->localDataItemEngine(),
        m_engine->serverPropertyEngine(),
        m_engine->userSessionSnapshotEngine(),
    };
    // QPointer becomes null when its QObject is deleted, so after closeEngine every watched entry
    // must be null.
    QList<QPointer<QObject>> watched;
    for (QObject *engine : engines) {
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->parent(), m_engine.get());
        watched.append(engine);
    }
    EXPECT_EQ(m_engine->userEngine(), engines[0]);
    EXPECT_EQ(m_engine->userSessionSnapshotEngine(), engines[10]);
    EXPECT_EQ(m_engine->databaseFilePathName(), databasePath());
    // The storage is the first child, so it goes first.
    EXPECT_EQ(m_engine->children().constFirst(), m_storage);

    // The storage is watched too, so its deletion together with the engine is checked.
    watched.append(m_storage);
    closeEngine();
    for (const QPointer<QObject> &object : watched) {
        EXPECT_TRUE(object.isNull());
    }
}

TEST_F(EngineImplTest, TakesTheStorageFromItsPreviousParent)
{
    closeEngine();
    QObject previousParent;
    // The storage starts with another parent; the engine takes it over.
    auto *storage = new StorageImpl(databasePath(), &previousParent);
    {
        engine_impl::EngineImpl engine(storage, nullptr);
        EXPECT_EQ(storage->parent(), &engine);
        EXPECT_TRUE(previousParent.children().isEmpty());
    }
    openEngine();
}

TEST_F(EngineImplTest, ListenersReceiveEveryEventInConnectionOrder)
{
    QStringList order;
    // Both lambdas are connected in the engine's thread, so Qt calls them directly and in
    // connection order.
    QObject::connect(m_engine.get(), &Engine::engineEvent,
                     [&order](const EngineEvent &event) { order.append("first " + event.type().name()); });
    QObject::connect(m_engine.get(), &Engine::engineEvent,
                     [&order](const EngineEvent &event) { order.append("second " + event.type().name()); });

    m_engine->userEngine()->createUser(user(1));
    EXPECT_EQ(order, QStringList({"first UserCreatedEngineEvent", "second UserCreatedEngineEvent"}));
    EXPECT_EQ(eventNames().constFirst(), "UserCreatedEngineEvent");
}

// While a cascade runs, listeners wait; once it has written everything they
// hear of each change in order, and what a listener does in turn is
// delivered before the next event of the cascade.
TEST_F(EngineImplTest, CascadeEventsAreDeliveredAfterItsWritesWithNestedEventsInPlace)
{
    for (qint64 userId : {1, 2}) {
        addUser(userId);
    }
    addRoom(10, RoomType::Public, {1, 2});
    QList<bool> roomGoneWhenDelivered;
    // Records at each delivery whether room 10 is already gone, and on the first delivery, a
    // relation deletion, creates user 3 from inside the listener.
    m_events->setOnEvent([this, &roomGoneWhenDelivered](const EngineEvent &event) {
        roomGoneWhenDelivered.append(m_engine->roomEngine()->findRoomByRoomId(10).isNull());
        if (event.type() == EngineEventType::UserToRoomRelationDeletedEngineEvent && roomGoneWhenDelivered.size() == 1) {
            m_engine->userEngine()->createUser(user(3));
        }
    });

    m_engine->roomEngine()->deleteRoom(10);
    EXPECT_EQ(eventNames(), QStringList({
                                "UserToRoomRelationDeletedEngineEvent",
                                "UserCreatedEngineEvent",
                                "UserToRoomRelationDeletedEngineEvent",
                                "RoomDeletedEngineEvent",
                            }));
    // True at all four deliveries, the nested UserCreated included, so the room was gone before
    // any listener ran.
    EXPECT_EQ(roomGoneWhenDelivered, QList<bool>({true, true, true, true}));
    EXPECT_FALSE(storedUser(3).isNull());
}

// The scope as other engines use it: a body that calls several engines is
// one operation.
TEST_F(EngineImplTest, OperationScopeHoldsEventsUntilTheBodyEnds)
{
    int deliveredDuringBody = -1;
    // run returns the body's value, here 42.
    const qint64 result = EngineOperationScope::run(m_storage, [&] {
        m_engine->userEngine()->createUser(user(1));
        m_engine->userPictureEngine()->deleteUserPicture(1);
        EXPECT_TRUE(EngineOperationScope::isOperationRunning());
        // Counts deliveries while the body runs; zero shows both events were held.
        deliveredDuringBody = int(m_events->texts().size());
        return qint64(42);
    });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(deliveredDuringBody, 0);
    EXPECT_FALSE(EngineOperationScope::isOperationRunning());
    EXPECT_EQ(eventNames(), QStringList({"UserCreatedEngineEvent", "UserPictureDeletedEngineEvent"}));
}

TEST_F(EngineImplTest, OperationScopeRollsBackAndDropsEventsOnFailure)
{
    addUser(1);
    waitUntilPassEnds();
    EXPECT_THROW(EngineOperationScope::run(m_storage,
                                           [&] {
                                               m_engine->userEngine()->createUser(user(2));
                                               m_engine->userEngine()->deleteUser(1);
                                               // Throws after two writes; both are undone, so user
                                               // 2 is absent and user 1 remains, and neither event
                                               // is delivered.
                                               throw StorageException("test", "failure");
                                           }),
                 StorageException);
    EXPECT_FALSE(EngineOperationScope::isOperationRunning());
    EXPECT_TRUE(m_events->texts().isEmpty());
    EXPECT_TRUE(storedUser(2).isNull());
    EXPECT_FALSE(storedUser(1).isNull());

    // The next operation runs and announces normally.
    m_engine->userEngine()->createUser(user(2));
    EXPECT_EQ(eventNames(), QStringList{"UserCreatedEngineEvent"});
    // Reopening reads the database file afresh, so the later write and the surviving user 1 are
    // committed.
    reopenEngine();
    EXPECT_FALSE(storedUser(1).isNull());
    EXPECT_FALSE(storedUser(2).isNull());
}

// Earlier writes of the same pass are not part of the failed operation.
TEST_F(EngineImplTest, FailedOperationKeepsTheEarlierWritesOfThePass)
{
    addUser(1);
    addRoom(10, RoomType::Public, {1});
    m_engine->userEngine()->createUser(user(2));
    // Makes only the insert of user 2's membership fail, after the room and user 1's membership
    // were written.
    failOn("INSERT", "USER_TO_ROOM_RELATION", "NEW.USER_ID = 2");
    EXPECT_THROW(m_engine->roomEngine()->createRoom(
                     Room(11, RoomType::Public, "r", RoomProperties(), 1, 1),
                     {UserToRoomRelation(1, 11, UserToRoomRelationProperties()),
                      UserToRoomRelation(2, 11, UserToRoomRelationProperties())}),
                 StorageException);
    // Only the earlier createUser is announced; the failed room creation delivers nothing.
    EXPECT_EQ(eventNames(), QStringList{"UserCreatedEngineEvent"});

    reopenEngine();
    EXPECT_FALSE(storedUser(2).isNull());
    EXPECT_TRUE(m_engine->roomEngine()->findRoomByRoomId(11).isNull());
    // User 1's membership of room 11 is rolled back with the rest of the room.
    EXPECT_FALSE(isMember(1, 11));
}

} // namespace
} // namespace engine_impl_test
