/*
 * Tests the import-users handler, run directly as if its permission check had passed, with carol
 * (kAdmin) as the requester. SetUp builds three users, a named public room, an unnamed public room
 * and a one-to-one room between alice and bob. The tests then check how entries are normalised and
 * skipped, and which memberships and moderator flags result. They also check how connected clients
 * and the engine's signals react to an import, and that rooms which add every new user treat
 * imported users as they treat created ones.
 */
#include "handler_test_support.h"

#include "client_server_protocol/administration_and_options/import_users_request.h"
#include "client_server_protocol/administration_and_options/import_users_response.h"
#include "client_server_protocol/impl/user_to_import.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/user/create_user_request.h"
#include "client_server_protocol/user/create_user_response.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "log_capture.h"
#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user_set.h"

namespace import_users_handler_test {

using namespace client_server_protocol;

// Room ids 100 and 102 are fixed ids passed to createRoom; kAdmin is carol, the only user created
// with the last flag set.
class ImportUsersHandlerTest : public handler_test::HandlerFixture
{
protected:
    static constexpr qint64 kPublicRoom = 100;
    static constexpr qint64 kUnnamedPublicRoom = 102;
    static constexpr qint64 kAdmin = 3;

    void SetUp() override
    {
        HandlerFixture::SetUp();
        createUser(1, QStringLiteral("alice"), QStringLiteral("alice-password"));
        createUser(2, QStringLiteral("bob"), QStringLiteral("bob-password"));
        createUser(kAdmin, QStringLiteral("carol"), QStringLiteral("carol-password"), UserStatus::Active, true);
        RoomEngine *rooms = m_engine->roomEngine();
        // The lobby starts with bob alone, so alice is not a member of it.
        rooms->createRoom(Room(kPublicRoom, RoomType::Public, QStringLiteral("lobby"), RoomProperties(), 1, 1),
                          {UserToRoomRelation(2, kPublicRoom, {})});
        // This room has no name, so its display name comes from its members, "alice, bob" before
        // any import.
        rooms->createRoom(Room(kUnnamedPublicRoom, RoomType::Public, QString(), RoomProperties(), 1, 1),
                          {UserToRoomRelation(1, kUnnamedPublicRoom, {}), UserToRoomRelation(2, kUnnamedPublicRoom, {})});
        rooms->createPrivateRoom(1, 2);
        // The id of the one-to-one room is read back, and the ASSERT stops SetUp if the room could
        // not be found.
        m_privateRoom = rooms->findPrivateRoom(1, 2).roomId();
        ASSERT_GT(m_privateRoom, 0);
        // Moves the id counter past 1 to 3, so imported users do not collide with the users
        // created here with fixed ids.
        skipUserIdsUpTo(kAdmin);
    }

    // Takes whatever the client received so far.
    static void drain(processor_test::ProtocolClient *client)
    {
        // pendingTypes(300) lists what arrived within 300 ms, and each type is then taken once
        // with no further wait.
        for (const NetworkMessageType type : client->pendingTypes(300)) {
            client->take<NetworkMessage>(type, 0);
        }
    }

    // Every entry is active and has the second flag off; roomIds lists the rooms to join and
    // moderatedRoomIds the rooms to moderate.
    static UserToImport entry(const QString &userName, const QString &password, const FlatSet<qint64> &roomIds = {},
                              const FlatSet<qint64> &moderatedRoomIds = {})
    {
        return UserToImport(userName, password, UserStatus::Active, false, UserProperties(), roomIds, moderatedRoomIds);
    }

    User storedByName(const QString &userName) { return m_engine->userEngine()->findUserByUserName(userName); }
    UserToRoomRelation relation(qint64 userId, qint64 roomId)
    {
        // Returns a null relation when the user is not a member, which is what the membership
        // checks rely on.
        return m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    }

    qint64 m_privateRoom = 0;
};

TEST_F(ImportUsersHandlerTest, ImportsNormalisedUsersWithTheirRoomsAndSkipsWhatCannotBeImported)
{
    LogCapture log;
    // Four entries, each exercising a rule: padded name and password with a missing room (555) and
    // the one-to-one room; a blank password; a duplicate of alice in other case; and a blank name.
    const QList<UserToImport> entries = {
        entry(QStringLiteral("  Dora "), QStringLiteral(" dora-pw "), FlatSet<qint64>({kPublicRoom, m_privateRoom, 555}),
              FlatSet<qint64>({kPublicRoom, m_privateRoom})),
        entry(QStringLiteral("erin"), QStringLiteral("   "), FlatSet<qint64>({kUnnamedPublicRoom, m_privateRoom})),
        entry(QStringLiteral("ALICE"), QStringLiteral("other")),
        entry(QStringLiteral("   "), QStringLiteral("pw")),
    };
    const auto response = ask<ImportUsersResponse>(ImportUsersRequest(5, entries), kAdmin);
    ASSERT_TRUE(response);
    // Skipped entries and rooms do not fail the request as a whole.
    EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError);

    // The padded name "  Dora " is stored so that it is found as "dora".
    const User dora = storedByName(QStringLiteral("dora"));
    ASSERT_FALSE(dora.isNull());
    // The password is trimmed before hashing, so " dora-pw " gives the hash of "dora-pw".
    EXPECT_EQ(dora.passwordHash(), User::hashPassword(QStringLiteral("dora-pw")));
    const UserToRoomRelation moderated = relation(dora.userId(), kPublicRoom);
    ASSERT_FALSE(moderated.isNull());
    EXPECT_TRUE(moderated.properties().isModerator());
    // A one-to-one room never gets a third member, asked to moderate or to join.
    EXPECT_TRUE(relation(dora.userId(), m_privateRoom).isNull());
    EXPECT_EQ(m_engine->userToRoomRelationEngine()->userIdsByRoomId(m_privateRoom), FlatSet<qint64>({1, 2}));

    const User erin = storedByName(QStringLiteral("erin"));
    ASSERT_FALSE(erin.isNull());
    // A whitespace-only password still gives a 40-character hash, and not the hash of an empty
    // password.
    EXPECT_EQ(erin.passwordHash().size(), 40);
    EXPECT_NE(erin.passwordHash(), User::hashPassword(QString()));
    // Erin joins the unnamed public room as a plain member, because she was not asked to moderate
    // it.
    EXPECT_FALSE(relation(erin.userId(), kUnnamedPublicRoom).isNull());
    EXPECT_FALSE(relation(erin.userId(), kUnnamedPublicRoom).properties().isModerator());
    EXPECT_TRUE(relation(erin.userId(), m_privateRoom).isNull());

    // The ALICE entry is skipped as a duplicate, so alice's password stays her own.
    EXPECT_EQ(storedByName(QStringLiteral("alice")).passwordHash(), User::hashPassword(QStringLiteral("alice-password")));
    // Five users: alice, bob and carol, plus dora and erin; the blank-name and ALICE entries are
    // dropped.
    EXPECT_EQ(m_engine->userEngine()->selectAllUsers().size(), 5);

    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("The user \"alice\" already exists. Ignored.")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("The userName required")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("No such Room: 555")));
    // The refusals of the one-to-one room in the entries are logged exactly twice.
    EXPECT_EQ(log.count(QStringLiteral("Public room expected")), 2);
    // No log line may contain the password text, not even as part of a longer line.
    for (const QString &line : log.messages()) {
        EXPECT_FALSE(line.contains(QStringLiteral("dora-pw")));
    }
}

TEST_F(ImportUsersHandlerTest, ConnectedUsersGetOneDataSyncEventAndTheEnginesAnnounceNothing)
{
    QByteArray aliceSessionId;
    processor_test::ProtocolClient *alice = loggedInClient(QStringLiteral("alice"), QStringLiteral("alice-password"),
                                                           ClientType::Windows, QString(), &aliceSessionId);
    processor_test::ProtocolClient *bob = loggedInClient(QStringLiteral("bob"), QStringLiteral("bob-password"));
    // Events go only to connections that have completed a handshake.
    for (processor_test::ProtocolClient *client : {alice, bob}) {
        ASSERT_TRUE(client->ask<HandshakeResponse>(HandshakeRequest(1, 21, HostPort(), {}),
                                                   NetworkMessageType::HandshakeResponse));
        drain(client);
    }

    // A mirror of memberships built before the import.
    RoomsDisplayNamesWatcher *displayNames = RoomsDisplayNamesWatcher::instance(m_engine.get());
    ASSERT_EQ(displayNames->roomDisplayName(kUnnamedPublicRoom, 1), QStringLiteral("alice, bob"));

    int engineEvents = 0;
    const QMetaObject::Connection counter =
        QObject::connect(m_engine.get(), &Engine::engineEvent, [&engineEvents] { ++engineEvents; });
    const QList<UserToImport> entries = {entry(QStringLiteral("frank"), QStringLiteral("pw"),
                                               FlatSet<qint64>({kUnnamedPublicRoom}), FlatSet<qint64>({kPublicRoom}))};
    // Frank joins the unnamed room and is asked to moderate the lobby.
    const auto response = ask<ImportUsersResponse>(ImportUsersRequest(6, entries), kAdmin, aliceSessionId);
    QObject::disconnect(counter);
    ASSERT_TRUE(response);
    EXPECT_EQ(engineEvents, 0);

    // One data-sync event each, and none of the events a user or membership change would bring.
    for (processor_test::ProtocolClient *client : {alice, bob}) {
        // Takes exactly one data-sync event, then waits 400 ms to make sure no second one follows.
        EXPECT_TRUE(client->take<NetworkMessage>(NetworkMessageType::DataSyncRequiredEvent));
        EXPECT_FALSE(client->pendingTypes(400).contains(NetworkMessageType::DataSyncRequiredEvent));
    }
    // The watcher sees frank even though no engine event was emitted.
    EXPECT_EQ(displayNames->roomDisplayName(kUnnamedPublicRoom, 1), QStringLiteral("alice, bob, frank"));
    // The engine's signals flow again.
    m_engine->userEngine()->createUser(User(50, "gina", User::hashPassword("pw"), UserStatus::Active, false, {}, 1, 1));
    EXPECT_FALSE(m_engine->signalsBlocked());
    EXPECT_FALSE(m_engine->userEngine()->signalsBlocked());
}

// A room that adds every new user gets the imported users as it gets a
// created one, after the entry's own rooms: asked to moderate it, a user
// stays its moderator.
TEST_F(ImportUsersHandlerTest, ImportedUsersJoinTheRoomsThatAddEveryNewUserAsCreatedUsersDo)
{
    // Room 103 is created with auto-add set and only alice as a member, so its display name reads
    // "alice" before any user is added.
    constexpr qint64 kAutoAddRoom = 103;
    RoomProperties autoAdd;
    autoAdd.setAutoAddNewUsersToThisRoom(true);
    m_engine->roomEngine()->createRoom(Room(kAutoAddRoom, RoomType::Public, QString(), autoAdd, 1, 1),
                                       {UserToRoomRelation(1, kAutoAddRoom, {})});
    RoomsDisplayNamesWatcher *displayNames = RoomsDisplayNamesWatcher::instance(m_engine.get());
    ASSERT_EQ(displayNames->roomDisplayName(kAutoAddRoom, 1), QStringLiteral("alice"));

    // Gwen is made through the ordinary create-user request to show the rule that imports must
    // match.
    const auto created = ask<CreateUserResponse>(
        CreateUserRequest(7, QStringLiteral("gwen"), QStringLiteral("gwen-password"), UserProperties()), kAdmin);
    ASSERT_TRUE(created && !created->createdUser().isNull());
    EXPECT_FALSE(relation(created->createdUser().userId(), kAutoAddRoom).isNull()) << "the rule imports follow";

    // Hank names no rooms at all; ivy names room 103 only among the rooms she is asked to
    // moderate.
    const QList<UserToImport> entries = {entry(QStringLiteral("hank"), QStringLiteral("pw")),
                                         entry(QStringLiteral("ivy"), QStringLiteral("pw"), {},
                                               FlatSet<qint64>({kAutoAddRoom}))};
    ASSERT_TRUE(ask<ImportUsersResponse>(ImportUsersRequest(8, entries), kAdmin));
    const UserToRoomRelation hank = relation(storedByName(QStringLiteral("hank")).userId(), kAutoAddRoom);
    ASSERT_FALSE(hank.isNull());
    // The auto-add rule alone joins hank as a plain member.
    EXPECT_FALSE(hank.properties().isModerator());
    const UserToRoomRelation ivy = relation(storedByName(QStringLiteral("ivy")).userId(), kAutoAddRoom);
    ASSERT_FALSE(ivy.isNull());
    // Ivy's own entry runs before the auto-add rule, and her moderator flag survives it.
    EXPECT_TRUE(ivy.properties().isModerator());
    // Rooms other than the auto-add ones stay as the entries say.
    EXPECT_TRUE(relation(storedByName(QStringLiteral("hank")).userId(), kPublicRoom).isNull());
    // The watcher's names list gwen, hank and ivy after alice.
    EXPECT_EQ(displayNames->roomDisplayName(kAutoAddRoom, 1), QStringLiteral("alice, gwen, hank, ivy"));
}

} // namespace import_users_handler_test
