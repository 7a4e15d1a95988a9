/*
 * Tests three readers over the engine: the change signal of ServerPropertyWatcher, the rooms,
 * users and memberships that UsersToRoomsChartBuilder gathers for a requester, and the rewriting
 * of "@user#id" mentions by UserMentionParser. Each fixture builds a small scene of users, rooms
 * and messages through EngineSceneFixture before its checks. The chart scene includes a user who
 * wrote in a room and then left it. The mention scene has two users whose names replace their
 * mentions.
 */
#include "log_capture.h"
#include "permission_watchers/engine_readers/server_property_watcher.h"
#include "permission_watchers/engine_readers/user_mention_parser.h"
#include "permission_watchers/engine_readers/users_to_rooms_chart_builder.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/user/user_set.h"
#include "watcher_fixture.h"

#include <QtTest/QSignalSpy>

namespace permission_watchers_test {
namespace {

using ServerPropertyWatching = EngineSceneFixture;

TEST_F(ServerPropertyWatching, ReportsOnlyRealChangesOfItsProperty)
{
    // The watcher follows only ServerSslOptions; QSignalSpy counts its serverPropertyChanged
    // emissions.
    ServerPropertyWatcher watcher(ServerPropertyType::ServerSslOptions, engine(), nullptr);
    QSignalSpy spy(&watcher, &ServerPropertyWatcher::serverPropertyChanged);

    SmtpServerOptions smtp;
    // Changing another property, the SMTP options, must leave the count at 0.
    engine()->serverPropertyEngine()->setSmtpServerOptions(smtp);
    EXPECT_EQ(spy.count(), 0);

    const ServerSslOptions ssl(true, QStringLiteral("certificate"), QStringLiteral("key"), QString());
    engine()->serverPropertyEngine()->setServerSslOptions(ssl);
    EXPECT_EQ(spy.count(), 1);
    // Storing equal SSL options again emits nothing, so the count stays at 1.
    engine()->serverPropertyEngine()->setServerSslOptions(ssl);
    EXPECT_EQ(spy.count(), 1);
}

// A requester related to rooms 2 and 7, and the people around them.
constexpr qint64 kChartRequester = 1;
// User 2 shares its id with room 2 below; the two are unrelated.
constexpr qint64 kChartAdmin = 2;
constexpr qint64 kRoomTwoMember = 3;
constexpr qint64 kRoomSevenMember = 4;
constexpr qint64 kFormerMemberWhoWrote = 5;  // wrote in room 2, then left
constexpr qint64 kStranger = 6;              // member of room 8 only
constexpr qint64 kLoner = 7;                 // member of no room
constexpr qint64 kChartUnknownUser = 99;

class UsersToRoomsChartBuilding : public EngineSceneFixture
{
protected:
    void SetUp() override
    {
        EngineSceneFixture::SetUp();
        for (const qint64 userId : {kChartRequester, kRoomTwoMember, kRoomSevenMember, kFormerMemberWhoWrote,
                                    kStranger, kLoner}) {
            // Every user except kChartAdmin is an active non-administrator.
            addUser(userId, UserStatus::Active, false);
        }
        addUser(kChartAdmin, UserStatus::Active, true);
        addRoom(2, RoomType::Public, QStringLiteral("two"), {kChartRequester, kRoomTwoMember, kFormerMemberWhoWrote});
        addRoom(7, RoomType::Private, QString(), {kChartRequester, kRoomSevenMember});
        addRoom(8, RoomType::Public, QStringLiteral("eight"), {kStranger, kChartAdmin});
        // The message is stored before the relation is deleted, so user 5 ends up outside room 2
        // but still has a message there.
        addMessage(500, kFormerMemberWhoWrote, 2, 0, TextMessageType::Regular);
        engine()->userToRoomRelationEngine()->deleteUserToRoomRelation(kFormerMemberWhoWrote, 2);
    }

    // QMap keys come back in ascending order, so the key comparisons below check order as well.
    static QList<qint64> keys(const QMap<qint64, qint64> &map) { return map.keys(); }
    // "userId/roomId" of each membership, in the set's order.
    static QStringList relationTexts(const UsersToRoomsChart &chart)
    {
        QStringList texts;
        for (const UserToRoomRelation &relation : chart.userToRoomRelations().relations()) {
            texts.append(QStringLiteral("%1/%2").arg(relation.userId()).arg(relation.roomId()));
        }
        return texts;
    }
};

// The requester sees rooms 2 and 7 and the users 3 and 4 who share them. It also sees user 5, kept
// as a writer in room 2 though no longer a member. Room 8 and its members are absent. The
// relations list only current memberships, so no "5/2" appears.
TEST_F(UsersToRoomsChartBuilding, NonAdminSeesItsRoomsTheirMembersAndWriters)
{
    const UsersToRoomsChart chart = UsersToRoomsChartBuilder(kChartRequester, engine()).build();
    EXPECT_FALSE(chart.isNull());
    EXPECT_EQ(chart.targetUserId(), kChartRequester);
    EXPECT_EQ(keys(chart.roomIdToLastModifiedPairs()), (QList<qint64>{2, 7}));
    // The chart carries stored last-modified values, for example 2007 for room 7 and 1004 for user
    // 4.
    EXPECT_EQ(chart.roomIdToLastModifiedPairs().value(7), 2007);
    EXPECT_EQ(keys(chart.userIdToLastModifiedPairs()),
              (QList<qint64>{kChartRequester, kRoomTwoMember, kRoomSevenMember, kFormerMemberWhoWrote}));
    EXPECT_EQ(chart.userIdToLastModifiedPairs().value(kRoomSevenMember), 1000 + kRoomSevenMember);
    EXPECT_EQ(relationTexts(chart), (QStringList{"1/2", "1/7", "3/2", "4/7"}));
}

TEST_F(UsersToRoomsChartBuilding, EdgeCases)
{
    // In no room: himself alone.
    const UsersToRoomsChart loner = UsersToRoomsChartBuilder(kLoner, engine()).build();
    EXPECT_EQ(keys(loner.userIdToLastModifiedPairs()), (QList<qint64>{kLoner}));
    EXPECT_TRUE(loner.roomIdToLastModifiedPairs().isEmpty());
    EXPECT_TRUE(relationTexts(loner).isEmpty());

    // An administrator knows every user, but with the restriction only his rooms.
    const QList<qint64> allUsers{1, 2, 3, 4, 5, 6, 7};
    // With the restriction, the administrator still gets all seven users but only room 8, where it
    // is a member, and that room's two relations.
    const UsersToRoomsChart restricted = UsersToRoomsChartBuilder(kChartAdmin, engine()).build(true);
    EXPECT_EQ(keys(restricted.userIdToLastModifiedPairs()), allUsers);
    EXPECT_EQ(keys(restricted.roomIdToLastModifiedPairs()), (QList<qint64>{8}));
    EXPECT_EQ(relationTexts(restricted), (QStringList{"2/8", "6/8"}));
    const UsersToRoomsChart everything = UsersToRoomsChartBuilder(kChartAdmin, engine()).build(false);
    EXPECT_EQ(keys(everything.roomIdToLastModifiedPairs()), (QList<qint64>{2, 7, 8}));
    // Without the restriction, every room is included: two current members each in rooms 2, 7 and
    // 8 give 6 relations.
    EXPECT_EQ(relationTexts(everything).size(), 6);

    // A missing requester: logged, and no record of his own.
    LogCapture log;
    const UsersToRoomsChart missing = UsersToRoomsChartBuilder(kChartUnknownUser, engine()).build();
    // An unknown requester is logged as critical, keeps its target id and gets no user entries,
    // yet visibleUsers(false) still lists all seven users.
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("User not found by userId=99.")));
    EXPECT_EQ(missing.targetUserId(), kChartUnknownUser);
    EXPECT_TRUE(missing.userIdToLastModifiedPairs().isEmpty());
    EXPECT_EQ(UsersToRoomsChartBuilder(kChartUnknownUser, engine()).visibleUsers(false).userIds().values(), allUsers);
}

class UserMentions : public EngineSceneFixture
{
protected:
    void SetUp() override
    {
        EngineSceneFixture::SetUp();
        UserProperties eve;
        // The nickname "Evie" is set, yet mentions of user 5 become "eve", so the nickname is not
        // what replaces a mention.
        eve.setNickname(QStringLiteral("Evie"));
        addUser(5, UserStatus::Active, false, eve, QStringLiteral("eve"));
        addUser(3, UserStatus::Active, false, UserProperties(), QStringLiteral("carol"));
    }
};

// The rows show the rules. "@@" collapses to one literal "@". "@user#" plus the digits of a known
// user becomes "@" and the user's name. An unknown id becomes "@unknown" with its digits kept as
// written. Digits too many for qint64 leave the mention untouched, and "@user#" without digits
// stays. Each position is the output index of the first character after a mention's "@". User ids
// come back sorted and listed once.
TEST_F(UserMentions, Examples)
{
    struct Row
    {
        QString text;
        QString expected;
        QList<int> positions;
        QList<qint64> userIds;
    };
    // 10001 '@' signs form 5000 escaped pairs plus one mention. The output holds 5000 literal '@'
    // and then "@carol": 5001 '@' in all, with the name starting at index 5001.
    const QString longRun(10001, QLatin1Char('@'));
    const Row rows[] = {
        {"abc@user#5", "abc@eve", {4}, {5}},
        {"@@user#5", "@user#5", {}, {}},
        {"@@@user#5", "@@eve", {2}, {5}},
        {"@user#42", "@unknown42", {}, {}},
        {"@user#0042", "@unknown0042", {}, {}},
        {"@user#99999999999999999999", "@user#99999999999999999999", {}, {}},
        {"@@@user#99999999999999999999", "@@user#99999999999999999999", {}, {}},
        {"@user#5 and @user#5", "@eve and @eve", {1, 10}, {5}},
        {"@user#5, @user#3!", "@eve, @carol!", {1, 7}, {3, 5}},
        {"user#5 @user#", "user#5 @user#", {}, {}},
        {"a@@b @@@ c@", "a@b @@ c@", {}, {}},
        {"", "", {}, {}},
        {longRun + "user#3", QString(5001, QLatin1Char('@')) + "carol", {5001}, {3}},
    };
    const UserMentionParser parser(engine());
    for (const Row &row : rows) {
        // Only the first 40 characters label the trace, which keeps the long row's label short.
        SCOPED_TRACE(row.text.left(40).toStdString());
        QList<int> positions;
        QList<qint64> userIds;
        EXPECT_EQ(parser.parse(row.text, &positions, &userIds).toStdString(), row.expected.toStdString());
        EXPECT_EQ(positions, row.positions);
        EXPECT_EQ(userIds, row.userIds);
        // Without the out-lists the text is the same.
        EXPECT_EQ(parser.parse(row.text), row.expected);
    }
}

// The out-lists are appended to, not cleared: positions 3 and 10 follow the existing 99. The ids
// merge into {3, 5, 7}, sorted, with 5 not repeated.
TEST_F(UserMentions, OutListsAreAppendedTo)
{
    QList<int> positions{99};
    QList<qint64> userIds{7, 5};
    EXPECT_EQ(UserMentionParser(engine()).parse(QStringLiteral("x @user#3 @user#5"), &positions, &userIds),
              QStringLiteral("x @carol @eve"));
    EXPECT_EQ(positions, (QList<int>{99, 3, 10}));
    EXPECT_EQ(userIds, (QList<qint64>{3, 5, 7}));
}

} // namespace
} // namespace permission_watchers_test
