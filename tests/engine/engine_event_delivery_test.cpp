/*
 * Checks how the engine delivers its events to listeners of Engine::engineEvent. Listeners run
 * inside the operation, before it returns, in the order they were connected, and all of them get
 * the same event object. An event raised from a listener reaches every listener before the outer
 * delivery goes on. A storage failure reaches the caller as a StorageException, with no event and
 * no stored row.
 */
#include "engine_fixture.h"

#include "engine/events/server_property_changed_engine_event.h"
#include "engine/events/user_picture_changed_engine_event.h"
#include "engine/server_property_engine.h"
#include "engine/user_picture_engine.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_picture_properties.h"
#include "storage/storage_interface/storage_exception.h"

namespace engine_test {
namespace {

using EngineEventDeliveryTest = EngineFixture;

// The returned flag is set only after the call, so any listener that sees it true would show
// delivery after the operation.
TEST_F(EngineEventDeliveryTest, ListenersRunInConnectionOrderWithTheSameObjectBeforeTheOperationReturns)
{
    addUser(1);
    QList<QString> calls;
    const EngineEvent *first = nullptr;
    const EngineEvent *second = nullptr;
    bool returned = false;
    QObject::connect(m_engine.get(), &Engine::engineEvent, [&](const EngineEvent &event) {
        EXPECT_FALSE(returned);
        first = &event;
        calls.append(QStringLiteral("first ") + event.type().name());
    });
    QObject::connect(m_engine.get(), &Engine::engineEvent, [&](const EngineEvent &event) {
        EXPECT_FALSE(returned);
        second = &event;
        calls.append(QStringLiteral("second ") + event.type().name());
        // ASSERT_EQ inside a lambda returns only from the lambda, which keeps the cast below from
        // running on a different event type.
        ASSERT_EQ(event.type(), EngineEventType::UserPictureChangedEngineEvent);
        EXPECT_EQ(static_cast<const UserPictureChangedEngineEvent &>(event).userId(), 1);
    });

    // Any bytes will do here; the test only needs the operation to emit its event.
    m_engine->userPictureEngine()->setUserPicture(1, QByteArray("not an image"), UserPictureProperties());
    returned = true;

    EXPECT_EQ(calls, (QList<QString>{QStringLiteral("first UserPictureChangedEngineEvent"),
                                     QStringLiteral("second UserPictureChangedEngineEvent")}));
    EXPECT_NE(first, nullptr);
    // Equal addresses show both listeners got one shared object, not copies.
    EXPECT_EQ(first, second);
}

TEST_F(EngineEventDeliveryTest, NestedEventsAreDeliveredBeforeTheOuterDeliveryGoesOn)
{
    addUser(1);
    QList<QString> calls;
    QObject::connect(m_engine.get(), &Engine::engineEvent, [&](const EngineEvent &event) {
        calls.append(QStringLiteral("first ") + event.type().name());
        if (event.type() == EngineEventType::UserPictureChangedEngineEvent) {
            // This nested write starts a second delivery while the first one is still under way.
            m_engine->serverPropertyEngine()->setServerId(QByteArray("0123456789abcdef"));
        }
    });
    QObject::connect(m_engine.get(), &Engine::engineEvent, [&](const EngineEvent &event) {
        calls.append(QStringLiteral("second ") + event.type().name());
        if (event.type() == EngineEventType::ServerPropertyChangedEngineEvent) {
            // The write is done before the event: a listener reads the new value.
            EXPECT_EQ(m_engine->serverPropertyEngine()->serverId(), QByteArray("0123456789abcdef"));
        }
    });

    m_engine->userPictureEngine()->setUserPicture(1, QByteArray("x"), UserPictureProperties());

    // Expected order: the first listener's nested event reaches both listeners before the second
    // listener gets the outer event.
    EXPECT_EQ(calls, (QList<QString>{QStringLiteral("first UserPictureChangedEngineEvent"),
                                     QStringLiteral("first ServerPropertyChangedEngineEvent"),
                                     QStringLiteral("second ServerPropertyChangedEngineEvent"),
                                     QStringLiteral("second UserPictureChangedEngineEvent")}));
}

TEST_F(EngineEventDeliveryTest, StorageFailurePassesToTheCallerWithoutAnEvent)
{
    addUser(1);
    // The trigger aborts every insert into USER_PICTURE, so storing the picture fails inside
    // SQLite.
    execSql("CREATE TRIGGER REFUSE_PICTURES BEFORE INSERT ON USER_PICTURE BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EngineEventRecorder recorder(m_engine.get());

    EXPECT_THROW(m_engine->userPictureEngine()->setUserPicture(1, QByteArray("x"), UserPictureProperties()),
                 StorageException);

    // No event was recorded, so events are sent only after a successful write.
    EXPECT_TRUE(recorder.events().isEmpty());
    // The failed insert left no picture behind for the user.
    EXPECT_TRUE(m_engine->userPictureEngine()->findUserPictureByUserId(1).isNull());
}

} // namespace
} // namespace engine_test
