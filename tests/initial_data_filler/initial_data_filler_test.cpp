/*
 * Checks what fillInitialDataIfNeeded writes into a real SQLite database. An empty database gets
 * three users with pictures, three rooms with pinned memberships, and three messages. Cloud mode
 * gives the administrator zero times. A database that already holds any user is left untouched,
 * with nothing above debug logged. A second call after reopening adds nothing. Engine lookups must
 * come before the first query(): query() closes the engine, and from then on the tests read the
 * file only through the sqlite3 shell.
 */
#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "initial_data_filler/fill_initial_data_if_needed.h"
#include "initial_data_filler/impl/initial_user_pictures.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include "filler_test_database.h"
#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QDateTime>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives the tests their own suite name while sharing the temporary database set up by
// FillerTestDatabase.
class InitialDataFillerTest : public FillerTestDatabase
{
};

TEST_F(InitialDataFillerTest, EmptyDatabaseReceivesTheBuiltInData)
{
    // Taken before the fill, so the CREATED_UTC_MILLIS check below proves the users got current
    // times.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The second argument is false here; the cloud-mode test passes true.
    initial_data_filler_impl::fillInitialDataIfNeeded(QString(), false, m_server);

    // Memberships of "Welcome!": all three pinned, nobody a moderator.
    const qint64 adminId = m_engine->userEngine()->findUserByUserName(QStringLiteral("admin")).userId();
    const qint64 bobId = m_engine->userEngine()->findUserByUserName(QStringLiteral("bob")).userId();
    const qint64 aliceId = m_engine->userEngine()->findUserByUserName(QStringLiteral("alice")).userId();
    // The room is found by scanning bob's rooms for its name; if none matches, the id stays 0 and
    // the assertion stops the test.
    qint64 welcomeRoomId = 0;
    const FlatSet<qint64> bobRoomIds = m_engine->userToRoomRelationEngine()->roomIdsByUserId(bobId);
    for (qint64 roomId : bobRoomIds.values()) {
        if (m_engine->roomEngine()->findRoomByRoomId(roomId).roomName() == QStringLiteral("Welcome!")) {
            welcomeRoomId = roomId;
        }
    }
    ASSERT_NE(welcomeRoomId, 0);
    for (qint64 userId : {adminId, bobId, aliceId}) {
        const UserToRoomRelation relation =
            m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(userId, welcomeRoomId);
        ASSERT_FALSE(relation.isNull()) << userId;
        EXPECT_TRUE(relation.properties().isPinned()) << userId;
        EXPECT_FALSE(relation.properties().isModerator()) << userId;
    }
    EXPECT_EQ(m_engine->userEngine()->findUserByUserName(QStringLiteral("admin")).properties().nickname(),
              QStringLiteral("Admin"));
    EXPECT_EQ(m_engine->userEngine()->findUserByUserName(QStringLiteral("bob")).properties().nickname(),
              QStringLiteral("Bob (Test User)"));

    // This first query closes the engine. Rows come in user-id order (admin, bob, alice), and each
    // hash is built with hashPassword, so the row check holds for any hash format.
    EXPECT_EQ(query(QStringLiteral("SELECT USER_NAME, PASSWORD_HASH, ACCOUNT_STATUS, IS_ADMIN FROM USER "
                                   "ORDER BY USER_ID")),
              QStringList({QStringLiteral("admin|%1|0|1").arg(User::hashPassword(QStringLiteral("pomsu"))),
                           QStringLiteral("bob|%1|0|0").arg(User::hashPassword(QStringLiteral("qzx"))),
                           QStringLiteral("alice|%1|0|0").arg(User::hashPassword(QStringLiteral("tarvy")))}));
    // Pins one hash to a fixed string, so a change inside hashPassword fails here even though the
    // row comparison above would still pass.
    EXPECT_EQ(User::hashPassword(QStringLiteral("pomsu")), QStringLiteral("299b724c16c2d4990500be7dc5b0fd0149cffe55"));
    // Each row is an SQL boolean: three "1" lines mean every user was created no earlier than
    // `before` and never modified afterwards.
    const QStringList times = query(QStringLiteral("SELECT CREATED_UTC_MILLIS >= %1 AND LAST_MODIFIED_UTC_MILLIS = "
                                                   "CREATED_UTC_MILLIS FROM USER")
                                        .arg(before));
    EXPECT_EQ(times, QStringList({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));

    // Compares each stored picture with the bundled one by length and first eight bytes.
    const initial_data_filler_impl::InitialUserPictures &pictures = initial_data_filler_impl::readInitialUserPictures();
    EXPECT_EQ(query(QStringLiteral("SELECT U.USER_NAME, length(P.IMAGE_DATA), hex(substr(P.IMAGE_DATA, 1, 8)) FROM "
                                   "USER_PICTURE P JOIN USER U USING (USER_ID) ORDER BY U.USER_ID")),
              QStringList({QStringLiteral("admin|%1|89504E470D0A1A0A").arg(pictures.adminPicture.size()),
                           QStringLiteral("bob|%1|89504E470D0A1A0A").arg(pictures.bobPicture.size()),
                           QStringLiteral("alice|%1|89504E470D0A1A0A").arg(pictures.alicePicture.size())}));
    // Without this, an empty or tiny bundled picture would make the length comparisons pass
    // trivially.
    EXPECT_GT(pictures.adminPicture.size(), 1000);

    // Two private rooms of the administrator with each test user, one public room.
    EXPECT_EQ(query(QStringLiteral("SELECT R.ROOM_TYPE, ifnull(R.ROOM_NAME, ''), group_concat(U.USER_NAME, ',') FROM "
                                   "ROOM R JOIN (SELECT * FROM USER_TO_ROOM_RELATION ORDER BY USER_ID) M USING "
                                   "(ROOM_ID) JOIN USER U USING (USER_ID) GROUP BY R.ROOM_ID ORDER BY R.ROOM_ID")),
              QStringList({QStringLiteral("0||admin,bob"), QStringLiteral("0||admin,alice"),
                           QStringLiteral("1|Welcome!|admin,bob,alice")}));

    // Three top-level HTML messages: each test user in its private room, the
    // welcome from bob.
    EXPECT_EQ(query(QStringLiteral("SELECT U.USER_NAME, R.ROOM_TYPE, M.PARENT_TEXT_MESSAGE_ID, M.TEXT_MESSAGE_TYPE, "
                                   "M.TEXT_MARKUP_TYPE, instr(M.TEXT_MESSAGE_TEXT, '<em>' || "
                                   "CASE U.USER_NAME WHEN 'bob' THEN 'qzx' ELSE 'tarvy' END || '</em>') > 0, "
                                   "instr(M.TEXT_MESSAGE_TEXT, 'Welcome to Kestro Messenger!') > 0 FROM TEXT_MESSAGE "
                                   "M JOIN USER U USING (USER_ID) JOIN ROOM R USING (ROOM_ID) ORDER BY "
                                   "M.TEXT_MESSAGE_ID")),
              QStringList({QStringLiteral("bob|0|0|0|2|1|0"), QStringLiteral("alice|0|0|0|2|1|0"),
                           QStringLiteral("bob|1|0|0|2|0|1")}));
}

TEST_F(InitialDataFillerTest, CloudModeGivesTheAdministratorTimesOfZero)
{
    initial_data_filler_impl::fillInitialDataIfNeeded(QString(), true, m_server);

    // Only the administrator gets zero times; the two test users still get positive ones.
    EXPECT_EQ(query(QStringLiteral("SELECT USER_NAME, CREATED_UTC_MILLIS > 0, LAST_MODIFIED_UTC_MILLIS > 0 FROM USER "
                                   "ORDER BY USER_ID")),
              QStringList({QStringLiteral("admin|0|0"), QStringLiteral("bob|1|1"), QStringLiteral("alice|1|1")}));
    // Pins the exact value 0, which the "> 0" check above cannot tell apart from a negative time.
    EXPECT_EQ(query(QStringLiteral("SELECT CREATED_UTC_MILLIS FROM USER WHERE USER_NAME = 'admin'")),
              QStringList({QStringLiteral("0")}));
}

TEST_F(InitialDataFillerTest, DatabaseWithAnyUserGetsNothing)
{
    // The existing user is suspended, which shows that any user, active or not, stops the fill.
    const User suspended(m_engine->userEngine()->nextUserId(), QStringLiteral("sleeper"),
                         User::hashPassword(QStringLiteral("x")), UserStatus::Suspended, false, UserProperties(), 1, 1);
    m_engine->userEngine()->createUser(suspended);

    LogCapture log;
    initial_data_filler_impl::fillInitialDataIfNeeded(QString(), false, m_server);
    // Every captured log entry must be at debug level, so skipping the fill logs no warning or
    // error.
    for (const LogCapture::Entry &entry : log.entries()) {
        EXPECT_EQ(entry.type, QtDebugMsg) << entry.message.toStdString();
    }

    EXPECT_EQ(query(QStringLiteral("SELECT (SELECT group_concat(USER_NAME) FROM USER), (SELECT count(*) FROM ROOM), "
                                   "(SELECT count(*) FROM TEXT_MESSAGE), (SELECT count(*) FROM USER_PICTURE)")),
              QStringList({QStringLiteral("sleeper|0|0|0")}));
}

TEST_F(InitialDataFillerTest, SecondCallWritesNothingMore)
{
    initial_data_filler_impl::fillInitialDataIfNeeded(QString(), false, m_server);
    // Closing and reopening makes the second call work from what the file holds, not from the
    // first engine's state.
    closeEngine();
    openEngine();
    initial_data_filler_impl::fillInitialDataIfNeeded(QString(), false, m_server);

    // Each table still holds three rows, as after a single fill.
    EXPECT_EQ(query(QStringLiteral("SELECT (SELECT count(*) FROM USER), (SELECT count(*) FROM ROOM), "
                                   "(SELECT count(*) FROM TEXT_MESSAGE)")),
              QStringList({QStringLiteral("3|3|3")}));
}

} // namespace
