// Rooms and users asked for by id in answers of megabytes: measured, cut and
// written on the thread pool while the main thread answers other requests,
// with the same bytes as when they were built in place, as the records are
// when they leave, and nothing left behind when the server stops meanwhile.

#include "room_message_test_support.h"

#include "held_thread_pool.h"

#include "client_server_protocol/core/network_message_type.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "client_server_protocol/user/users_by_user_ids_response.h"
#include "engine/user_engine.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/pooled_answer_line.h"
#include "network_message_processor/impl/unanswered_window_requests.h"
#include "network_message_processor/pooled_answer_budget.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace pooled_list_request_handler_test {

using namespace client_server_protocol;
using network_message_processor_impl::FrameFittingTask;
using network_message_processor_impl::PooledAnswerLine;
using network_message_processor_impl::UnansweredWindowRequests;
using processor_test::ProtocolClient;

// Answers of several MB, on a machine busy with other builds.
constexpr int kLargeAnswerWaitMs = 60000;
// Rooms whose long names add up to more than the pool's threshold.
constexpr int kPooledRoomCount = 100;

class PooledListTest : public room_message_test::RoomMessageFixture
{
protected:
    // Alice logged in; when compressed, her client first offers compressed
    // messages in its handshake.
    ProtocolClient *alice(bool compressed) { return handshakenAndLoggedIn(QStringLiteral("alice"), compressed); }

    // Rooms of Alice and Bob named with the longest names allowed.
    QList<qint64> createLongNamedRooms(int count, QChar character)
    {
        QList<qint64> roomIds;
        for (int i = 0; i < count; ++i) {
            roomIds.append(createPublicRoom(QString(4090, character) + QString::number(i), {kAlice, kBob}));
        }
        return roomIds;
    }

    // Sends the request while every pool thread is held: the client's next
    // request is answered meanwhile, and this one is not.
    void sendWhileThePoolIsHeld(ProtocolClient *client, HeldThreadPool &pool, const Request &request)
    {
        ASSERT_TRUE(pool.waitUntilHeld());
        client->send(request);
        ASSERT_TRUE(client->ask<PingResponse>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
        EXPECT_FALSE(client->pendingTypes().contains(NetworkMessageType(qint16(request.type().toInt() + 1))));
        EXPECT_EQ(FrameFittingTask::unfinishedCount(), 1);
    }

    // The answer an in-place build gives for the first count of the rooms.
    RoomsByRoomIdsResponse roomsAnswer(qint32 requestId, const QList<qint64> &roomIds)
    {
        const RoomSet rooms = m_engine->roomEngine()->selectRoomsByRoomIds(FlatSet<qint64>(roomIds));
        QList<UserToRoomRelation> relations;
        for (const qint64 roomId : roomIds) {
            relations.append(
                m_engine->userToRoomRelationEngine()->selectUserToRoomRelationsByRoomId(roomId).relations());
        }
        return RoomsByRoomIdsResponse(requestId, rooms, UserToRoomRelationSet(relations));
    }
};

// 1,200 rooms of 12 KB names (in UTF-8), about two frames: the answer is built
// on the pool, holds the lowest ids, as many as fit one frame, and is the
// one the rooms give when built afresh.
TEST_F(PooledListTest, ManyLargeRoomsAreAnsweredWithTheLowestIdsThatFitAsBuiltInPlace)
{
    const QList<qint64> roomIds = createLongNamedRooms(1200, QChar(char16_t(0x20ac)));
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        ProtocolClient *client = alice(compressed);
        const qint32 requestId = nextRequestId();
        HeldThreadPool pool;
        ASSERT_NO_FATAL_FAILURE(
            sendWhileThePoolIsHeld(client, pool, RoomsByRoomIdsRequest(requestId, FlatSet<qint64>(roomIds))));
        pool.release();

        const auto answer =
            client->take<RoomsByRoomIdsResponse>(NetworkMessageType::RoomsByRoomIdsResponse, kLargeAnswerWaitMs);
        ASSERT_TRUE(answer) << "no answer in one frame";
        const qsizetype count = answer->rooms().size();
        ASSERT_GT(count, 0);
        ASSERT_LT(count, roomIds.size());
        EXPECT_EQ(answer->toByteArray(false), roomsAnswer(requestId, roomIds.first(count)).toByteArray(false));
        const qsizetype oneMoreSize = roomsAnswer(requestId, roomIds.first(count + 1)).toArgs().toByteArray().size();
        EXPECT_GT(oneMoreSize, network_message_processor_impl::answer_size_limits::maxPlainArgsSize(compressed));
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, kLargeAnswerWaitMs));
    EXPECT_EQ(PooledAnswerLine::connectionCount(), 0);
}

// A small answer is built where it is asked, as always: it is answered while
// every pool thread is held.
TEST_F(PooledListTest, SmallAnswersAreAnsweredAtOnce)
{
    const qint64 roomId = createPublicRoom(QStringLiteral("small"), {kAlice, kBob});
    ProtocolClient *client = alice(false);
    HeldThreadPool pool;
    ASSERT_TRUE(pool.waitUntilHeld());
    const qint32 requestId = nextRequestId();
    const auto rooms = client->ask<RoomsByRoomIdsResponse>(RoomsByRoomIdsRequest(requestId, FlatSet<qint64>{roomId}),
                                                           NetworkMessageType::RoomsByRoomIdsResponse);
    ASSERT_TRUE(rooms);
    EXPECT_EQ(rooms->toByteArray(false), roomsAnswer(requestId, {roomId}).toByteArray(false));
    const auto users =
        client->ask<UsersByUserIdsResponse>(UsersByUserIdsRequest(nextRequestId(), FlatSet<qint64>{kAlice, kBob}),
                                            NetworkMessageType::UsersByUserIdsResponse);
    ASSERT_TRUE(users);
    EXPECT_EQ(users->users().size(), 2);
    EXPECT_EQ(FrameFittingTask::unfinishedCount(), 0);
}

struct ChangeCase
{
    const char *name;
    // Changes the rooms (Alice's and Bob's, the lowest ids first) while their
    // answer is on the pool.
    std::function<void(Engine *engine, const QList<qint64> &roomIds)> change;
    // Checks the answer.
    std::function<void(const RoomsByRoomIdsResponse &answer, const QList<qint64> &roomIds)> check;
};

// Whatever changed while the answer was on the pool (a name, a member, the
// requester's own membership), the answer carries the rooms as they are.
TEST_F(PooledListTest, RoomsChangedWhileTheirAnswerIsFittedAreAnsweredAsTheyAreNow)
{
    const QList<qint64> roomIds = createLongNamedRooms(kPooledRoomCount, QChar(char16_t(1)));
    const QList<ChangeCase> cases = {
        {"renamed",
         [](Engine *engine, const QList<qint64> &ids) {
             const Room room = engine->roomEngine()->findRoomByRoomId(ids.at(0));
             engine->roomEngine()->updateRoom(Room(room.roomId(), room.roomType(), QStringLiteral("renamed"),
                                                   room.properties(), room.createdUtcMillis(),
                                                   room.lastModifiedUtcMillis() + 1));
         },
         [](const RoomsByRoomIdsResponse &answer, const QList<qint64> &ids) {
             EXPECT_EQ(answer.rooms().size(), ids.size());
             EXPECT_EQ(answer.rooms().rooms().at(0).roomName(), QStringLiteral("renamed"));
         }},
        {"member added",
         [](Engine *engine, const QList<qint64> &ids) {
             engine->userToRoomRelationEngine()->createUserToRoomRelation(
                 UserToRoomRelation(kCarol, ids.at(1), UserToRoomRelationProperties()));
         },
         [](const RoomsByRoomIdsResponse &answer, const QList<qint64> &ids) {
             EXPECT_EQ(answer.userToRoomRelations().relations().size(), 2 * ids.size() + 1);
         }},
        {"requester left",
         [](Engine *engine, const QList<qint64> &ids) {
             engine->userToRoomRelationEngine()->deleteUserToRoomRelation(kAlice, ids.at(2));
         },
         [](const RoomsByRoomIdsResponse &answer, const QList<qint64> &ids) {
             EXPECT_FALSE(answer.rooms().roomIds().contains(ids.at(2)));
             EXPECT_EQ(answer.rooms().size(), ids.size() - 1);
         }},
    };
    ProtocolClient *client = alice(false);
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 requestId = nextRequestId();
        {
            HeldThreadPool pool;
            ASSERT_NO_FATAL_FAILURE(
                sendWhileThePoolIsHeld(client, pool, RoomsByRoomIdsRequest(requestId, FlatSet<qint64>(roomIds))));
            c.change(m_engine.get(), roomIds);
        }
        const auto answer =
            client->take<RoomsByRoomIdsResponse>(NetworkMessageType::RoomsByRoomIdsResponse, kLargeAnswerWaitMs);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->requestId(), requestId);
        c.check(*answer, roomIds);
    }
}

// The same for users: a user renamed while the answer is on the pool is
// answered with his new name.
TEST_F(PooledListTest, AUserRenamedWhileTheAnswerIsFittedIsAnsweredWithHisNewName)
{
    QList<qint64> userIds;
    for (qint64 userId = 10; userId < 10 + kPooledRoomCount; ++userId) {
        createUser(userId, QString(4090, QChar(char16_t(1))) + QString::number(userId), QStringLiteral("pw"));
        userIds.append(userId);
    }
    ProtocolClient *client = alice(true);
    {
        HeldThreadPool pool;
        ASSERT_NO_FATAL_FAILURE(
            sendWhileThePoolIsHeld(client, pool, UsersByUserIdsRequest(nextRequestId(), FlatSet<qint64>(userIds))));
        const User user = m_engine->userEngine()->findUserByUserId(userIds.at(0));
        m_engine->userEngine()->updateUser(User(user.userId(), QStringLiteral("renamed"), user.passwordHash(),
                                                user.status(), user.isAdmin(), user.properties(),
                                                user.createdUtcMillis(), user.lastModifiedUtcMillis() + 1));
    }
    const auto answer =
        client->take<UsersByUserIdsResponse>(NetworkMessageType::UsersByUserIdsResponse, kLargeAnswerWaitMs);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->users().size(), userIds.size());
    EXPECT_EQ(answer->users().users().at(0).userName(), QStringLiteral("renamed"));
    EXPECT_TRUE(answer->users().users().at(0).passwordHash().isEmpty());
}

// A connection's answers leave in the order asked: a small one asked after a
// large one on the pool waits for it, while other requests are answered.
TEST_F(PooledListTest, OneConnectionsAnswersLeaveInTheOrderAsked)
{
    const QList<qint64> roomIds = createLongNamedRooms(kPooledRoomCount, QChar(char16_t(1)));
    ProtocolClient *client = alice(false);
    {
        HeldThreadPool pool;
        ASSERT_NO_FATAL_FAILURE(
            sendWhileThePoolIsHeld(client, pool, RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>(roomIds))));
        client->send(UsersByUserIdsRequest(nextRequestId(), FlatSet<qint64>{kAlice}));
        ASSERT_TRUE(client->ask<PingResponse>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
        EXPECT_FALSE(client->pendingTypes().contains(NetworkMessageType::UsersByUserIdsResponse));
    }
    QList<NetworkMessageType> types;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            types = client->pendingTypes();
            return types.contains(NetworkMessageType::UsersByUserIdsResponse);
        },
        kLargeAnswerWaitMs));
    ASSERT_TRUE(types.contains(NetworkMessageType::RoomsByRoomIdsResponse));
    EXPECT_LT(types.indexOf(NetworkMessageType::RoomsByRoomIdsResponse),
              types.indexOf(NetworkMessageType::UsersByUserIdsResponse));
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerLine::connectionCount() == 0; }, kLargeAnswerWaitMs));
}

// An answer that finds the budget spent is not built in place: it waits for
// its share, and carries the rooms as they are when its turn comes.
TEST_F(PooledListTest, AnAnswerPastTheBudgetWaitsItsTurnAndIsAnsweredAsTheRoomsAreThen)
{
    const QList<qint64> roomIds = createLongNamedRooms(kPooledRoomCount, QChar(char16_t(1)));
    ProtocolClient *client = alice(false);
    std::shared_ptr<PooledAnswerBudget::Share> others = PooledAnswerBudget::take(PooledAnswerBudget::kMaxBytes);
    ASSERT_TRUE(others);
    client->send(RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>(roomIds)));
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
    EXPECT_EQ(PooledAnswerBudget::waitingCount(), 1);
    EXPECT_EQ(FrameFittingTask::unfinishedCount(), 0);
    EXPECT_FALSE(client->pendingTypes(200).contains(NetworkMessageType::RoomsByRoomIdsResponse));

    const Room room = m_engine->roomEngine()->findRoomByRoomId(roomIds.at(0));
    m_engine->roomEngine()->updateRoom(Room(room.roomId(), room.roomType(), QStringLiteral("renamed"),
                                            room.properties(), room.createdUtcMillis(),
                                            room.lastModifiedUtcMillis() + 1));
    others.reset();
    const auto answer =
        client->take<RoomsByRoomIdsResponse>(NetworkMessageType::RoomsByRoomIdsResponse, kLargeAnswerWaitMs);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->rooms().size(), roomIds.size());
    EXPECT_EQ(answer->rooms().rooms().at(0).roomName(), QStringLiteral("renamed"));
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, kLargeAnswerWaitMs));
    EXPECT_EQ(PooledAnswerBudget::waitingCount(), 0);
}

// A stop while answers wait for the pool or are fitted there: the tasks not
// begun are taken back, the running ones waited for, and the handlers go
// with what they hold (a leak checker finds nothing left).
TEST_F(PooledListTest, AServerStoppedWhileListsAreFittedLeavesNothingBehind)
{
    const QList<qint64> roomIds = createLongNamedRooms(kPooledRoomCount, QChar(char16_t(1)));
    stopWhileAnswersArePooled(
        [this, &roomIds](ProtocolClient *plain, ProtocolClient *compressed) {
            plain->send(RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>(roomIds)));
            compressed->send(RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>(roomIds)));
            // Behind the plain client's first answer.
            plain->send(RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>(roomIds)));
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return FrameFittingTask::unfinishedCount() == 2 && UnansweredWindowRequests::count() == 3; },
                kLargeAnswerWaitMs));
            EXPECT_GT(PooledAnswerBudget::takenBytes(), 0);
        },
        kLargeAnswerWaitMs);
}

} // namespace pooled_list_request_handler_test
