#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"

#include "engine/events/room_updated_engine_event.h"
#include "log_capture.h"
#include "qstring_printer.h"
#include "watcher_fixture.h"

#include <QtTest/QSignalSpy>

namespace permission_watchers_test {
namespace {

// Users named after their display names: a nickname, a full name, a user name alone.
constexpr qint64 kCarol = 3;
constexpr qint64 kEve = 5;
constexpr qint64 kPlainUser = 7;
constexpr qint64 kOutsider = 9;  // views rooms, is no member of any

constexpr qint64 kPrivateRoomOfCarolAndEve = 30;
constexpr qint64 kCarolsOwnPrivateRoom = 31;
constexpr qint64 kLobby = 32;              // public, named "Lobby": Carol and Eve
constexpr qint64 kUnnamedPublicRoom = 33;  // Carol, Eve and the plain user
constexpr qint64 kNamedPrivateRoom = 34;   // named "Secret": Eve and the plain user
constexpr qint64 kEmptiedRoom = 35;        // public and unnamed, its only member left
constexpr qint64 kBlankNamedRoom = 36;     // public, named " ": Carol

class RoomsDisplayNames : public EngineSceneFixture
{
protected:
    void SetUp() override
    {
        EngineSceneFixture::SetUp();
        UserProperties carol;
        carol.setNickname(QStringLiteral("Carol"));
        carol.setFirstName(QStringLiteral("Caroline"));
        addUser(kCarol, UserStatus::Active, false, carol);
        UserProperties eve;
        eve.setFirstName(QStringLiteral("Eve"));
        eve.setLastName(QStringLiteral("Stone"));
        addUser(kEve, UserStatus::Active, false, eve);
        addUser(kPlainUser, UserStatus::Active, false);
        addUser(kOutsider, UserStatus::Active, false);

        addRoom(kPrivateRoomOfCarolAndEve, RoomType::Private, QString(), {kCarol, kEve});
        addRoom(kCarolsOwnPrivateRoom, RoomType::Private, QString(), {kCarol});
        addRoom(kLobby, RoomType::Public, QStringLiteral("Lobby"), {kCarol, kEve});
        addRoom(kUnnamedPublicRoom, RoomType::Public, QString(), {kCarol, kEve, kPlainUser});
        addRoom(kNamedPrivateRoom, RoomType::Private, QStringLiteral("Secret"), {kEve, kPlainUser});
        addRoom(kEmptiedRoom, RoomType::Public, QString(), {kPlainUser});
        engine()->userToRoomRelationEngine()->deleteUserToRoomRelation(kPlainUser, kEmptiedRoom);
        addRoom(kBlankNamedRoom, RoomType::Public, QStringLiteral(" "), {kCarol});
        m_watcher = RoomsDisplayNamesWatcher::instance(engine());
    }

    // The changes reported, as (room, viewer) pairs in order.
    static QList<QPair<qint64, qint64>> reported(const QSignalSpy &spy)
    {
        QList<QPair<qint64, qint64>> pairs;
        for (const QList<QVariant> &arguments : spy) {
            pairs.append({arguments.at(0).toLongLong(), arguments.at(1).toLongLong()});
        }
        return pairs;
    }

    RoomsDisplayNamesWatcher *m_watcher = nullptr;
};

TEST_F(RoomsDisplayNames, NamingRule)
{
    struct Row
    {
        qint64 roomId;
        qint64 viewerId;
        const char *expected;
    };
    const Row rows[] = {
        // A private room is named after the other member; an outsider sees both.
        {kPrivateRoomOfCarolAndEve, kCarol, "Eve Stone"},
        {kPrivateRoomOfCarolAndEve, kEve, "Carol"},
        {kPrivateRoomOfCarolAndEve, kOutsider, "Carol, Eve Stone"},
        // Nobody to name it after: its id.
        {kCarolsOwnPrivateRoom, kCarol, "31"},
        {kEmptiedRoom, kCarol, "35"},
        // A public room's own name, for everyone; blanks are a name.
        {kLobby, kCarol, "Lobby"},
        {kLobby, kOutsider, "Lobby"},
        {kBlankNamedRoom, kCarol, " "},
        // An unnamed public room lists every user, the viewer included.
        {kUnnamedPublicRoom, kCarol, "Carol, Eve Stone, user7"},
        // A private room's name is never used.
        {kNamedPrivateRoom, kEve, "user7"},
        {kNamedPrivateRoom, kOutsider, "Eve Stone, user7"},
    };
    LogCapture log;
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("room %1 viewer %2").arg(row.roomId).arg(row.viewerId).toStdString());
        EXPECT_EQ(RoomsDisplayNamesWatcher::computeRoomDisplayName(row.roomId, row.viewerId, engine()).toStdString(),
                  row.expected);
        EXPECT_EQ(m_watcher->roomDisplayName(row.roomId, row.viewerId).toStdString(), row.expected);
    }
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST_F(RoomsDisplayNames, NicknameChangeReportsCachedMemberPairsThatChanged)
{
    for (const qint64 viewer : {kCarol, kEve, kOutsider}) {
        m_watcher->roomDisplayName(kPrivateRoomOfCarolAndEve, viewer);
    }
    for (const qint64 viewer : {kCarol, kEve, kPlainUser}) {
        m_watcher->roomDisplayName(kUnnamedPublicRoom, viewer);
    }
    m_watcher->roomDisplayName(kLobby, kCarol);
    QSignalSpy spy(m_watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);

    setNickname(kCarol, QStringLiteral("Caro"));

    // Rooms ascending, viewers descending; Carol's own view of the private
    // room and the Lobby did not change, and pairs never asked for are not reported.
    const QList<QPair<qint64, qint64>> expected{{kPrivateRoomOfCarolAndEve, kEve},
                                                {kUnnamedPublicRoom, kPlainUser},
                                                {kUnnamedPublicRoom, kEve},
                                                {kUnnamedPublicRoom, kCarol}};
    EXPECT_EQ(reported(spy), expected);
    EXPECT_EQ(m_watcher->roomDisplayName(kPrivateRoomOfCarolAndEve, kEve), QStringLiteral("Caro"));
    EXPECT_EQ(m_watcher->roomDisplayName(kUnnamedPublicRoom, kPlainUser), QStringLiteral("Caro, Eve Stone, user7"));
    // The outsider is no member: its entry keeps the old name.
    EXPECT_EQ(m_watcher->roomDisplayName(kPrivateRoomOfCarolAndEve, kOutsider), QStringLiteral("Carol, Eve Stone"));
    // The public room's name was computed once and is shared by its entries.
    EXPECT_TRUE(m_watcher->roomDisplayName(kUnnamedPublicRoom, kCarol)
                    .isSharedWith(m_watcher->roomDisplayName(kUnnamedPublicRoom, kEve)));
}

TEST_F(RoomsDisplayNames, RenamingPublicRoomReportsItsCachedMembers)
{
    for (const qint64 viewer : {kCarol, kEve, kOutsider}) {
        m_watcher->roomDisplayName(kLobby, viewer);
    }
    QSignalSpy spy(m_watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);
    const Room lobby = engine()->roomEngine()->findRoomByRoomId(kLobby);
    engine()->roomEngine()->updateRoom(Room(kLobby, RoomType::Public, QStringLiteral("Hall"), lobby.properties(),
                                            lobby.createdUtcMillis(), 5000));

    const QList<QPair<qint64, qint64>> expected{{kLobby, kEve}, {kLobby, kCarol}};
    EXPECT_EQ(reported(spy), expected);
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kCarol), QStringLiteral("Hall"));
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kOutsider), QStringLiteral("Lobby"));
}

TEST_F(RoomsDisplayNames, MembershipChangesRefreshTheRoomsNamedAfterMembers)
{
    for (const qint64 viewer : {kCarol, kEve}) {
        m_watcher->roomDisplayName(kUnnamedPublicRoom, viewer);
        m_watcher->roomDisplayName(kLobby, viewer);
    }
    for (const qint64 viewer : {kCarol, kOutsider}) {
        m_watcher->roomDisplayName(kPrivateRoomOfCarolAndEve, viewer);
    }
    QSignalSpy spy(m_watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);
    UserToRoomRelationEngine *relations = engine()->userToRoomRelationEngine();

    relations->createUserToRoomRelation(
        UserToRoomRelation(kOutsider, kUnnamedPublicRoom, UserToRoomRelationProperties()));
    EXPECT_EQ(m_watcher->roomDisplayName(kUnnamedPublicRoom, kEve), QStringLiteral("Carol, Eve Stone, user7, user9"));
    relations->deleteUserToRoomRelation(kEve, kPrivateRoomOfCarolAndEve);
    EXPECT_EQ(m_watcher->roomDisplayName(kPrivateRoomOfCarolAndEve, kCarol), QStringLiteral("30"));
    // A named room keeps its name; a new room has nothing cached.
    relations->deleteUserToRoomRelation(kEve, kLobby);
    addRoom(40, RoomType::Public, QString(), {kCarol});
    // A deleted user leaves every room.
    engine()->userEngine()->deleteUser(kPlainUser);
    ASSERT_TRUE(engine()->userEngine()->findUserByUserId(kPlainUser).isNull());

    const QList<QPair<qint64, qint64>> expected{{kUnnamedPublicRoom, kEve},
                                                {kUnnamedPublicRoom, kCarol},
                                                {kPrivateRoomOfCarolAndEve, kCarol},
                                                {kUnnamedPublicRoom, kEve},
                                                {kUnnamedPublicRoom, kCarol}};
    EXPECT_EQ(reported(spy), expected);
    EXPECT_EQ(m_watcher->roomDisplayName(kUnnamedPublicRoom, kCarol), QStringLiteral("Carol, Eve Stone, user9"));
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kCarol), QStringLiteral("Lobby"));
    // No member any more: the entry is no longer kept current.
    EXPECT_EQ(m_watcher->roomDisplayName(kPrivateRoomOfCarolAndEve, kOutsider), QStringLiteral("Carol, Eve Stone"));
}

// A member who leaves loses his entry, so that joining and leaving again and
// again keeps nothing more than one stay; a rejoining member is named anew.
TEST_F(RoomsDisplayNames, LeavingDropsTheLeaversEntryAndRepeatedStaysKeepTheCacheFlat)
{
    UserToRoomRelationEngine *relations = engine()->userToRoomRelationEngine();
    m_watcher->roomDisplayName(kUnnamedPublicRoom, kCarol);
    const qsizetype before = m_watcher->cachedNameCount();
    for (int round = 0; round < 100; ++round) {
        relations->createUserToRoomRelation(
            UserToRoomRelation(kOutsider, kUnnamedPublicRoom, UserToRoomRelationProperties()));
        EXPECT_EQ(m_watcher->roomDisplayName(kUnnamedPublicRoom, kOutsider),
                  QStringLiteral("Carol, Eve Stone, user7, user9"));
        EXPECT_EQ(m_watcher->cachedNameCount(), before + 1);
        relations->deleteUserToRoomRelation(kOutsider, kUnnamedPublicRoom);
        ASSERT_EQ(m_watcher->cachedNameCount(), before) << "round " << round;
    }
    // The last member leaving takes the room's entries with him.
    m_watcher->roomDisplayName(kCarolsOwnPrivateRoom, kCarol);
    relations->deleteUserToRoomRelation(kCarol, kCarolsOwnPrivateRoom);
    EXPECT_EQ(m_watcher->cachedNameCount(), before);
    EXPECT_EQ(m_watcher->roomDisplayName(kUnnamedPublicRoom, kCarol), QStringLiteral("Carol, Eve Stone, user7"));
}

TEST_F(RoomsDisplayNames, AnEventHandledTwiceChangesNothingMore)
{
    m_watcher->roomDisplayName(kLobby, kCarol);
    const Room lobby = engine()->roomEngine()->findRoomByRoomId(kLobby);
    engine()->roomEngine()->updateRoom(
        Room(kLobby, RoomType::Public, QStringLiteral("Hall"), lobby.properties(), lobby.createdUtcMillis(), 5000));
    QSignalSpy spy(m_watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);
    m_watcher->onEngineEvent(RoomUpdatedEngineEvent(kLobby));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kCarol), QStringLiteral("Hall"));
}

TEST_F(RoomsDisplayNames, DeletedRoomLosesItsEntriesSilently)
{
    m_watcher->roomDisplayName(kLobby, kCarol);
    QSignalSpy spy(m_watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged);
    engine()->roomEngine()->deleteRoom(kLobby);
    ASSERT_TRUE(engine()->roomEngine()->findRoomByRoomId(kLobby).isNull());
    EXPECT_EQ(spy.count(), 0);

    LogCapture log;
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kCarol), QStringLiteral("32"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Room not found by roomId=32.")));
    log.clear();
    // Cached again: no second lookup, no second log line.
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kCarol), QStringLiteral("32"));
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST_F(RoomsDisplayNames, LostWritesEmptyTheCache)
{
    m_watcher->roomDisplayName(kLobby, kOutsider);
    const Room lobby = engine()->roomEngine()->findRoomByRoomId(kLobby);
    engine()->roomEngine()->updateRoom(Room(kLobby, RoomType::Public, QStringLiteral("Hall"), lobby.properties(),
                                            lobby.createdUtcMillis(), 5000));
    // The outsider's entry is not refreshed by the rename...
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kOutsider), QStringLiteral("Lobby"));
    // ... but nothing cached survives lost writes: the name is read anew.
    emit engine()->writesLost(QStringLiteral("simulated"));
    EXPECT_EQ(m_watcher->roomDisplayName(kLobby, kOutsider), QStringLiteral("Hall"));
}

TEST_F(RoomsDisplayNames, OneInstancePerEngine)
{
    EXPECT_EQ(RoomsDisplayNamesWatcher::instance(engine()), m_watcher);
    EXPECT_EQ(m_watcher->parent(), engine());
    EXPECT_EQ(m_watcher->objectName(), QStringLiteral("RoomsDisplayNamesWatcher::instance"));
    EXPECT_STREQ(m_watcher->metaObject()->className(), "RoomsDisplayNamesWatcher");

    QTemporaryDir otherDir;
    ASSERT_TRUE(otherDir.isValid());
    engine_impl::EngineImpl otherEngine(new StorageImpl(otherDir.filePath(QStringLiteral("other.sqlite")), nullptr),
                                        nullptr);
    RoomsDisplayNamesWatcher *other = RoomsDisplayNamesWatcher::instance(&otherEngine);
    EXPECT_NE(other, m_watcher);
    EXPECT_EQ(other->parent(), &otherEngine);
    EXPECT_EQ(RoomsDisplayNamesWatcher::instance(&otherEngine), other);
}

} // namespace
} // namespace permission_watchers_test
