/*
 * Sends room requests to the processor and then checks the stored rooms and user-to-room
 * relations. A request either goes from alice's client, logged in over TLS, or through runDirect,
 * which runs the post-login handler without the permission check. The fixture records every engine
 * event type for the whole test, so a test compares counts before and after a request to see
 * whether it stored anything. Covered are creating public and private rooms, cloning, room-wide
 * and per-member flags, renaming, adding and removing members, clearing history, deleting a room
 * and reading rooms by id.
 */
#include "room_message_test_support.h"

#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_response.h"
#include "client_server_protocol/room/clear_chat_history_request.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/room/clone_public_room_response.h"
#include "client_server_protocol/room/create_private_room_request.h"
#include "client_server_protocol/room/create_private_room_response.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/create_public_room_response.h"
#include "client_server_protocol/room/delete_room_request.h"
#include "client_server_protocol/room/remove_user_from_public_room_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "client_server_protocol/room/set_auto_add_new_users_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_add_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_remove_from_room_request.h"
#include "client_server_protocol/room/set_public_room_moderator_request.h"
#include "client_server_protocol/room/set_room_archived_request.h"
#include "client_server_protocol/room/set_room_notifications_muted_request.h"
#include "client_server_protocol/room/set_room_pinned_request.h"
#include "engine/events/engine_event.h"
#include "log_capture.h"

#include <functional>

namespace room_request_handlers_test {

using namespace client_server_protocol;
using processor_test::ProtocolClient;

// Alice is logged in for every test; her client is used wherever the permission rule lets the
// request through.
class RoomRequestHandlersTest : public room_message_test::RoomMessageFixture
{
protected:
    void SetUp() override
    {
        RoomMessageFixture::SetUp();
        m_alice = loggedIn(QStringLiteral("alice"));
        // Events are recorded on the server's thread in the order they are emitted.
        QObject::connect(m_engine.get(), &Engine::engineEvent, m_server.get(),
                         [this](const EngineEvent &event) { m_eventTypes.append(event.type()); });
    }

    // Counts every recorded event of the type since SetUp; tests work with differences.
    int eventCount(EngineEventType type) const { return int(m_eventTypes.count(type)); }

    // Tolerates null, so a missing response shows up as an empty error text instead of a crash.
    static QString errorText(const Response *response) { return response ? response->error().errorText() : QString(); }

    // Rooms in storage, used to check that a refused request left no room behind.
    qint64 roomCount() { return m_engine->roomEngine()->selectAllRooms().size(); }

    ProtocolClient *m_alice = nullptr;
    QList<EngineEventType> m_eventTypes;
};

// Whitespace on both sides is trimmed, including a tab, a non-breaking space, a newline and an em
// space. A name that is empty after trimming, or null, is refused with CommonError and creates no
// room.
TEST_F(RoomRequestHandlersTest, CreatePublicRoomTrimsTheNameAndMakesTheCreatorItsModerator)
{
    struct Case
    {
        QString name;
        QString storedName;
        QString error;
    };
    for (const Case &c : {Case{QStringLiteral(" \t Team\u00A0 "), QStringLiteral("Team"), QString()},
                          Case{QStringLiteral(" \n\u2003 "), QString(), QStringLiteral("Room name is empty.")},
                          Case{QString(), QString(), QStringLiteral("Room name is empty.")}}) {
        SCOPED_TRACE(c.name.toStdString());
        const qint64 roomsBefore = roomCount();
        const auto response = m_alice->ask<CreatePublicRoomResponse>(CreatePublicRoomRequest(nextRequestId(), c.name),
                                                                     NetworkMessageType::CreatePublicRoomResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorText(), c.error);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::CommonError);
            EXPECT_EQ(roomCount(), roomsBefore);
            continue;
        }
        // A created room has default properties and exactly one member, the creator, who is marked
        // moderator.
        const Room room = m_engine->roomEngine()->findRoomByRoomId(response->createdRoomId());
        ASSERT_FALSE(room.isNull());
        EXPECT_EQ(room.roomName(), c.storedName);
        EXPECT_EQ(room.roomType(), RoomType::Public);
        EXPECT_EQ(room.properties().toByteArray(), RoomProperties().toByteArray());
        const UserToRoomRelationSet members =
            m_engine->userToRoomRelationEngine()->selectUserToRoomRelationsByRoomId(room.roomId());
        ASSERT_EQ(members.size(), 1);
        EXPECT_EQ(members.relations().first().userId(), kAlice);
        EXPECT_TRUE(members.relations().first().properties().isModerator());
    }
}

TEST_F(RoomRequestHandlersTest, CreatePrivateRoomCreatesOrBringsBackAnArchivedRoom)
{
    // The first request goes over alice's client and creates the private room with bob.
    const auto created = m_alice->ask<CreatePrivateRoomResponse>(CreatePrivateRoomRequest(nextRequestId(), kBob),
                                                                 NetworkMessageType::CreatePrivateRoomResponse);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->error().errorCode(), ResponseErrorCode::NoError) << errorText(created.get()).toStdString();
    const Room room = m_engine->roomEngine()->findPrivateRoom(kAlice, kBob);
    ASSERT_FALSE(room.isNull());
    EXPECT_EQ(created->createdRoomId(), room.roomId());
    EXPECT_EQ(room.roomType(), RoomType::Private);

    // Not archived: there is nothing to bring back.
    const auto again = runDirectAs<CreatePrivateRoomResponse>(CreatePrivateRoomRequest(nextRequestId(), kBob), kAlice);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->error().errorText(), QStringLiteral("UserToRoomRelationState::Abandoned expected"));

    // Archived, pinned and muted: back with the default properties.
    UserToRoomRelationProperties archived;
    archived.setIsArchived(true);
    archived.setIsPinned(true);
    archived.setIsNotificationsMuted(true);
    // Archived, pinned and muted are set together, to show that bringing the room back resets
    // every flag to the defaults, not just archived.
    m_engine->userToRoomRelationEngine()->updateUserToRoomRelation(UserToRoomRelation(kAlice, room.roomId(), archived));
    const auto restored = runDirectAs<CreatePrivateRoomResponse>(CreatePrivateRoomRequest(nextRequestId(), kBob), kAlice);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->error().errorCode(), ResponseErrorCode::NoError);
    // The same room id comes back; no new room is made.
    EXPECT_EQ(restored->createdRoomId(), room.roomId());
    EXPECT_EQ(relation(kAlice, room.roomId()).properties().toByteArray(), UserToRoomRelationProperties().toByteArray());

    // A user that does not exist: no room, and no id of one.
    const auto refused = runDirectAs<CreatePrivateRoomResponse>(CreatePrivateRoomRequest(nextRequestId(), 99), kAlice);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error().errorText(), QStringLiteral("Cannot create room in database."));
    EXPECT_TRUE(m_engine->roomEngine()->findPrivateRoom(kAlice, 99).isNull());
}

TEST_F(RoomRequestHandlersTest, ClonePublicRoomCopiesTheMembersWithTheirFlags)
{
    // Source members are alice (first, so moderator), bob (pinned and muted) and carol (archived).
    // The room itself gets non-default flags that the clone must not copy.
    const qint64 sourceId = createPublicRoom(QStringLiteral("source"), {kAlice, kBob, kCarol});
    UserToRoomRelationProperties bobs;
    bobs.setIsPinned(true);
    bobs.setIsNotificationsMuted(true);
    m_engine->userToRoomRelationEngine()->updateUserToRoomRelation(UserToRoomRelation(kBob, sourceId, bobs));
    UserToRoomRelationProperties carols;
    carols.setIsArchived(true);
    m_engine->userToRoomRelationEngine()->updateUserToRoomRelation(UserToRoomRelation(kCarol, sourceId, carols));
    const Room source = m_engine->roomEngine()->findRoomByRoomId(sourceId);
    RoomProperties sourceProperties;
    sourceProperties.setAutoAddNewUsersToThisRoom(true);
    sourceProperties.setCanUserSelfRemoveFromThisRoom(false);
    m_engine->roomEngine()->updateRoom(Room(sourceId, RoomType::Public, source.roomName(), sourceProperties,
                                            source.createdUtcMillis(), source.lastModifiedUtcMillis()));

    // Bob, a member, clones it: he is a moderator of the clone.
    const auto cloned =
        runDirectAs<ClonePublicRoomResponse>(ClonePublicRoomRequest(nextRequestId(), sourceId, QStringLiteral(" copy ")), kBob);
    ASSERT_TRUE(cloned);
    EXPECT_EQ(cloned->error().errorCode(), ResponseErrorCode::NoError);
    const Room clone = m_engine->roomEngine()->findRoomByRoomId(cloned->createdRoomId());
    ASSERT_FALSE(clone.isNull());
    EXPECT_NE(clone.roomId(), sourceId);
    // The name is stored as given, spaces included, unlike CreatePublicRoom, which trims.
    EXPECT_EQ(clone.roomName(), QStringLiteral(" copy "));
    EXPECT_EQ(clone.roomType(), RoomType::Public);
    // Room-wide properties start from the defaults, not from the source's.
    EXPECT_EQ(clone.properties().toByteArray(), RoomProperties().toByteArray());
    // Bob keeps his own flags and gains the moderator flag as the cloner. Alice's relation stays
    // exactly as it is in the source.
    UserToRoomRelationProperties bobsInClone = bobs;
    bobsInClone.setIsModerator(true);
    EXPECT_EQ(relation(kAlice, clone.roomId()).properties().toByteArray(), relation(kAlice, sourceId).properties().toByteArray());
    EXPECT_EQ(relation(kBob, clone.roomId()).properties().toByteArray(), bobsInClone.toByteArray());
    EXPECT_EQ(relation(kCarol, clone.roomId()).properties().toByteArray(), carols.toByteArray());
    EXPECT_TRUE(relation(kDave, clone.roomId()).isNull());

    // Dave, no member, clones it: the members are copied, he is not added.
    const auto byOutsider =
        runDirectAs<ClonePublicRoomResponse>(ClonePublicRoomRequest(nextRequestId(), sourceId, QStringLiteral("c2")), kDave);
    ASSERT_TRUE(byOutsider);
    // An outsider's clone holds the source's members only; the cloner is not added.
    EXPECT_EQ(m_engine->userToRoomRelationEngine()->userIdsByRoomId(byOutsider->createdRoomId()),
              FlatSet<qint64>({kAlice, kBob, kCarol}));

    // Refusals.
    const auto unknown =
        runDirectAs<ClonePublicRoomResponse>(ClonePublicRoomRequest(nextRequestId(), 999, QStringLiteral("x")), kBob);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->error().errorText(), QStringLiteral("Room not found by roomId=999."));
    // The id the next room would get, taken before the failing clone, to show that no room was
    // created under it.
    const qint64 emptyId = m_engine->roomEngine()->nextRoomId();
    // With every relation deleted the source has no members. The clone is then refused as a
    // database failure, and no room is counted or stored.
    for (const qint64 memberId : {kAlice, kBob, kCarol}) {
        m_engine->userToRoomRelationEngine()->deleteUserToRoomRelation(memberId, sourceId);
    }
    const qint64 roomsBefore = roomCount();
    const auto ofEmpty =
        runDirectAs<ClonePublicRoomResponse>(ClonePublicRoomRequest(nextRequestId(), sourceId, QStringLiteral("x")), kBob);
    ASSERT_TRUE(ofEmpty);
    EXPECT_EQ(ofEmpty->error().errorText(), QStringLiteral("Cannot create room in database."));
    EXPECT_EQ(roomCount(), roomsBefore);
    EXPECT_TRUE(m_engine->roomEngine()->findRoomByRoomId(emptyId).isNull());
}

TEST_F(RoomRequestHandlersTest, RoomWideFlagsStoreOnlyAChange)
{
    // The room has default properties, so the cases' 'already' states are the defaults:
    // self-remove on and self-add off.
    const qint64 roomId = createPublicRoom(QStringLiteral("flags"), {kAlice, kBob});
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<Request>(qint64 roomId)> request;
        std::function<bool(const RoomProperties &)> flag;
        bool value;
        bool isStored;
    };
    // The cases run in order on the same room, each seeing the flags the earlier ones left. A
    // request whose value equals the stored one succeeds but stores nothing, so no RoomUpdated
    // event follows; a real change gives exactly one.
    const std::vector<Case> cases{
        {"self-remove already on",
         [this](qint64 id) { return std::make_unique<SetCanUsersSelfRemoveFromRoomRequest>(nextRequestId(), id, true); },
         [](const RoomProperties &p) { return p.canUserSelfRemoveFromThisRoom(); }, true, false},
        {"self-remove off",
         [this](qint64 id) { return std::make_unique<SetCanUsersSelfRemoveFromRoomRequest>(nextRequestId(), id, false); },
         [](const RoomProperties &p) { return p.canUserSelfRemoveFromThisRoom(); }, false, true},
        {"auto-add on",
         [this](qint64 id) { return std::make_unique<SetAutoAddNewUsersToRoomRequest>(nextRequestId(), id, true); },
         [](const RoomProperties &p) { return p.autoAddNewUsersToThisRoom(); }, true, true},
        {"self-add already off",
         [this](qint64 id) { return std::make_unique<SetCanUsersSelfAddToRoomRequest>(nextRequestId(), id, false); },
         [](const RoomProperties &p) { return p.canUserSelfAddToThisRoom(); }, false, false},
        {"self-add on",
         [this](qint64 id) { return std::make_unique<SetCanUsersSelfAddToRoomRequest>(nextRequestId(), id, true); },
         [](const RoomProperties &p) { return p.canUserSelfAddToThisRoom(); }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int updatesBefore = eventCount(EngineEventType::RoomUpdatedEngineEvent);
        const std::unique_ptr<Request> request = c.request(roomId);
        // The response type is taken as the request type plus one, the same pairing that
        // runDirectAs checks.
        const auto response = m_alice->ask<Response>(*request, NetworkMessageType(qint16(request->type().toInt() + 1)));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError) << errorText(response.get()).toStdString();
        EXPECT_EQ(c.flag(m_engine->roomEngine()->findRoomByRoomId(roomId).properties()), c.value);
        EXPECT_EQ(eventCount(EngineEventType::RoomUpdatedEngineEvent) - updatesBefore, c.isStored ? 1 : 0);
    }

    LogCapture log;
    // An unknown room is answered with an error and also logged as a warning.
    const auto unknown = runDirect(SetAutoAddNewUsersToRoomRequest(nextRequestId(), 999, true), kAlice);
    EXPECT_EQ(errorText(unknown.get()), QStringLiteral("Room not found by roomId=999."));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Room not found by roomId=999.")));
}

TEST_F(RoomRequestHandlersTest, RenameStoresTheNameAsGiven)
{
    const qint64 roomId = createPublicRoom(QStringLiteral("old"), {kAlice});
    const Room before = m_engine->roomEngine()->findRoomByRoomId(roomId);
    // A padded name and an empty one are both stored exactly as sent. Renaming neither trims nor
    // refuses an empty name, unlike creation.
    for (const QString &name : {QStringLiteral("  new  "), QString()}) {
        const auto response = m_alice->ask<Response>(RenamePublicRoomRequest(nextRequestId(), roomId, name),
                                                     NetworkMessageType::RenamePublicRoomResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError) << errorText(response.get()).toStdString();
        const Room after = m_engine->roomEngine()->findRoomByRoomId(roomId);
        EXPECT_EQ(after.roomName(), name);
        // Renaming keeps the creation time and the room's properties.
        EXPECT_EQ(after.createdUtcMillis(), before.createdUtcMillis());
        EXPECT_EQ(after.properties().toByteArray(), before.properties().toByteArray());
    }
    // Run directly against a room that does not exist.
    EXPECT_EQ(errorText(runDirect(RenamePublicRoomRequest(nextRequestId(), 999, QStringLiteral("x")), kAlice).get()),
              QStringLiteral("Room not found by roomId=999."));
}

TEST_F(RoomRequestHandlersTest, MemberFlagsAreStoredEveryTime)
{
    // Alice is the moderator as the first member; bob is a plain member.
    const qint64 roomId = createPublicRoom(QStringLiteral("members"), {kAlice, kBob});
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<Request>(qint64 roomId)> request;
        qint64 memberId;
        std::function<bool(const UserToRoomRelationProperties &)> flag;
    };
    // Every request sets its flag to true, and each case sends it twice. Unlike the room-wide
    // flags, the second round still stores and emits one UserToRoomRelationUpdated event.
    const std::vector<Case> cases{
        {"pinned", [this](qint64 id) { return std::make_unique<SetRoomPinnedRequest>(nextRequestId(), id, true); }, kAlice,
         [](const UserToRoomRelationProperties &p) { return p.isPinned(); }},
        {"archived", [this](qint64 id) { return std::make_unique<SetRoomArchivedRequest>(nextRequestId(), id, true); },
         kAlice, [](const UserToRoomRelationProperties &p) { return p.isArchived(); }},
        {"muted",
         [this](qint64 id) { return std::make_unique<SetRoomNotificationsMutedRequest>(nextRequestId(), id, true); },
         kAlice, [](const UserToRoomRelationProperties &p) { return p.isNotificationsMuted(); }},
        {"moderator",
         [this](qint64 id) { return std::make_unique<SetPublicRoomModeratorRequest>(nextRequestId(), id, kBob, true); },
         kBob, [](const UserToRoomRelationProperties &p) { return p.isModerator(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 2; ++round) {
            const int updatesBefore = eventCount(EngineEventType::UserToRoomRelationUpdatedEngineEvent);
            const std::unique_ptr<Response> response = runDirect(*c.request(roomId), kAlice);
            ASSERT_TRUE(response);
            EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError);
            // The moderator case checks bob's relation; the other cases check alice's.
            EXPECT_TRUE(c.flag(relation(c.memberId, roomId).properties()));
            EXPECT_EQ(eventCount(EngineEventType::UserToRoomRelationUpdatedEngineEvent) - updatesBefore, 1);
        }
    }
    // Each request changed its own flag only: alice is still the moderator.
    EXPECT_TRUE(relation(kAlice, roomId).properties().isModerator());
    // Dave (id 4) is not in the room, so pinning as him finds no relation.
    EXPECT_EQ(errorText(runDirect(SetRoomPinnedRequest(nextRequestId(), roomId, true), kDave).get()),
              QStringLiteral("UserToRoomRelation not found by userId=4 and roomId=%1.").arg(roomId));
    // Carol (id 3) is not in the room either, so alice cannot make her moderator. The error names
    // the target member, not the requester.
    EXPECT_EQ(errorText(runDirect(SetPublicRoomModeratorRequest(nextRequestId(), roomId, kCarol, true), kAlice).get()),
              QStringLiteral("UserToRoomRelation not found by userId=3 and roomId=%1.").arg(roomId));
}

TEST_F(RoomRequestHandlersTest, MembersAreAddedAndRemoved)
{
    const qint64 first = createPublicRoom(QStringLiteral("first"), {kAlice});
    const qint64 second = createPublicRoom(QStringLiteral("second"), {kAlice});
    // The expected answer lists ids in ascending order, which needs first to be the smaller id.
    ASSERT_LT(first, second);

    // The duplicate id collapses in the FlatSet, so each room is added once.
    const auto added = runDirectAs<AddUserToPublicRoomsResponse>(
        AddUserToPublicRoomsRequest(nextRequestId(), kDave, FlatSet<qint64>{second, first, second}), kAlice);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_EQ(added->userAddedToRoomIds(), QList<qint64>({first, second}));
    // A newly added member starts with default relation properties and is not a moderator.
    EXPECT_EQ(relation(kDave, first).properties().toByteArray(), UserToRoomRelationProperties().toByteArray());
    EXPECT_FALSE(relation(kDave, second).isNull());

    const auto single = runDirect(AddUserToPublicRoomRequest(nextRequestId(), kBob, first), kAlice);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_EQ(relation(kBob, first).properties().toByteArray(), UserToRoomRelationProperties().toByteArray());

    // Removal deletes the relation. A second removal of the same member is answered with an error
    // instead of succeeding again.
    const auto removed = runDirect(RemoveUserFromPublicRoomRequest(nextRequestId(), kBob, first), kAlice);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_TRUE(relation(kBob, first).isNull());
    EXPECT_EQ(errorText(runDirect(RemoveUserFromPublicRoomRequest(nextRequestId(), kBob, first), kAlice).get()),
              QStringLiteral("User already removed from room"));
}

TEST_F(RoomRequestHandlersTest, ClearChatHistoryAnswersFirstAndClearsLater)
{
    const qint64 roomId = createPublicRoom(QStringLiteral("history"), {kAlice});
    const qint64 message = postMessage(kAlice, roomId, QStringLiteral("old"));

    // Neither an age nor a range: refused, nothing is scheduled.
    LogCapture log;
    // An empty TimeRange gives neither an age nor a range, so the request is refused with
    // CommonError.
    const auto refused = runDirect(ClearChatHistoryRequest(nextRequestId(), roomId, TimeRange()), kAlice);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error().errorCode(), ResponseErrorCode::CommonError);
    // Waits 300 ms to show that nothing was scheduled after the refusal either.
    QTest::qWait(300);
    EXPECT_FALSE(storedMessage(message).isNull());

    QElapsedTimer timer;
    timer.start();
    // With an age of 0 the old message is cleared, yet the answer comes while the message is still
    // stored. The deletion follows at least 100 ms after the request started, with one
    // ChatHistoryCleared event.
    const auto answered = runDirect(ClearChatHistoryRequest(nextRequestId(), roomId, qint64(0)), kAlice);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_FALSE(storedMessage(message).isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedMessage(message).isNull(); }, 30000));
    EXPECT_GE(timer.elapsed(), 100);
    EXPECT_EQ(eventCount(EngineEventType::ChatHistoryClearedEngineEvent), 1);
}

TEST_F(RoomRequestHandlersTest, DeleteRoomDeletesAndLogsWhoDidIt)
{
    // Bob is a second member with a message; his relation must go with the room.
    const qint64 roomId = createPublicRoom(QStringLiteral("doomed"), {kAlice, kBob});
    postMessage(kBob, roomId, QStringLiteral("bye"));
    LogCapture log;
    const auto response = runDirect(DeleteRoomRequest(nextRequestId(), roomId), kAlice);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_TRUE(m_engine->roomEngine()->findRoomByRoomId(roomId).isNull());
    EXPECT_TRUE(relation(kBob, roomId).isNull());
    // The debug log names the room id and the requesting user's name.
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Room Deleted, room ID: '%1', user 'alice'").arg(roomId)));
    // A second deletion of the same room finds no room.
    EXPECT_EQ(errorText(runDirect(DeleteRoomRequest(nextRequestId(), roomId), kAlice).get()),
              QStringLiteral("Room not found by roomId=%1.").arg(roomId));
}

TEST_F(RoomRequestHandlersTest, RoomsByRoomIdsLeavesOutRoomsOfOthers)
{
    const qint64 shared = createPublicRoom(QStringLiteral("shared"), {kAlice, kBob, kCarol});
    const qint64 own = createPublicRoom(QStringLiteral("own"), {kAlice});
    const qint64 others = createPublicRoom(QStringLiteral("others"), {kBob});
    // Room 999 does not exist, and 'others' has only bob as a member, so both are left out without
    // an error.
    const auto response = m_alice->ask<RoomsByRoomIdsResponse>(
        RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>{others, own, shared, 999}),
        NetworkMessageType::RoomsByRoomIdsResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->rooms().roomIds(), FlatSet<qint64>({shared, own}));
    QList<std::pair<qint64, qint64>> pairs;
    for (const UserToRoomRelation &r : response->userToRoomRelations().relations()) {
        pairs.append({r.userId(), r.roomId()});
    }
    // All relations of the returned rooms are included, other members' as well, and none of the
    // left-out rooms'. The list must come in exactly this order.
    EXPECT_EQ(pairs, (QList<std::pair<qint64, qint64>>{{kAlice, shared}, {kAlice, own}, {kBob, shared}, {kCarol, shared}}));
}

} // namespace room_request_handlers_test
