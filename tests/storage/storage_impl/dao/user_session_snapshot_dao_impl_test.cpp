/*
 * Tests the user session snapshot DAO, which keeps session ids as lower-case hex digits inside a
 * blob column and decodes them back to raw bytes when reading. Rows are read back in insertion
 * order. makeSnapshot fills every property with a non-default value, so an equality check after a
 * round trip means something. sessionIdsOf reduces a read to its ids for the order checks. The
 * fixture adds users 1 and 2, which the foreign key requires, and the last test writes rows with
 * raw SQL to show how ids stored in other forms are deleted, read and logged.
 */
#include "dao_test_fixture.h"
#include "log_capture.h"
#include "storage_exception_check.h"

#include "persistent_data_entities/session/user_session_snapshot.h"

using namespace dao_test;

namespace {

UserSessionSnapshot makeSnapshot(const QByteArray &sessionId, qint64 userId, qint64 lastAccessed = 1000)
{
    UserSessionSnapshotProperties properties;
    // The token embeds the user id, so snapshots of different users carry different properties.
    properties.setClientDeviceToken(QStringLiteral("token-%1").arg(userId));
    // The explicit length 5 keeps the leading zero byte, which a plain C string would cut off.
    properties.setPushNotificationEncryptionKey(QByteArray("\x00\x10key", 5));
    properties.setIsClientSignedByProductionCertificate(true);
    return UserSessionSnapshot(sessionId, userId, properties, lastAccessed);
}

QList<QByteArray> sessionIdsOf(const QList<UserSessionSnapshot> &snapshots)
{
    QList<QByteArray> ids;
    for (const UserSessionSnapshot &snapshot : snapshots)
        ids.append(snapshot.userSessionId());
    return ids;
}

class UserSessionSnapshotDaoImplTest : public DaoTest
{
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        addUser(1);
        addUser(2);
    }

    void insert(const UserSessionSnapshot &snapshot) { m_userSessionSnapshotDao->insertUserSessionSnapshot(snapshot); }
    QList<UserSessionSnapshot> all() const { return m_userSessionSnapshotDao->allUserSessionSnapshots(); }
};

TEST_F(UserSessionSnapshotDaoImplTest, IdIsStoredAsLowerCaseHexInABlob)
{
    // These are two raw bytes; the expected hex below is that of their lower-case digit text, not
    // of the bytes themselves.
    const QByteArray sessionId("\x01\xAB", 2);
    const UserSessionSnapshot snapshot = makeSnapshot(sessionId, 2, 123456789);
    insert(snapshot);

    EXPECT_EQ(queryTypeOf("USER_SESSION_ID) FROM USER_SESSION_SNAPSHOT"), QStringLiteral("blob"));
    EXPECT_EQ(queryTexts("SELECT hex(USER_SESSION_ID) FROM USER_SESSION_SNAPSHOT"),
              QStringList{QStringLiteral("30316162")}); // the characters 0 1 a b
    EXPECT_EQ(queryTypeOf("PROPERTIES) FROM USER_SESSION_SNAPSHOT"), QStringLiteral("blob"));

    const QList<UserSessionSnapshot> snapshots = all();
    ASSERT_EQ(snapshots.size(), 1);
    const UserSessionSnapshot &found = snapshots.first();
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.userSessionId(), sessionId);
    EXPECT_EQ(found.userId(), 2);
    // Properties are compared with == inside EXPECT_TRUE, so only their equality is checked, not
    // printable values.
    EXPECT_TRUE(found.properties() == snapshot.properties());
    EXPECT_EQ(found.lastAccessedByClientUtcMillis(), 123456789);

    // The delete takes the raw id and matches the stored hex form of it.
    m_userSessionSnapshotDao->deleteUserSessionSnapshotByUserSessionId(sessionId);
    EXPECT_TRUE(all().isEmpty());
}

TEST_F(UserSessionSnapshotDaoImplTest, SnapshotsComeInInsertionOrderAndAreDeletedOneByOneOrAll)
{
    EXPECT_TRUE(all().isEmpty());
    m_userSessionSnapshotDao->deleteAllUserSessionSnapshots(); // empty: no error

    // Each id is one byte, built with an explicit length so that "\x00" gives a single zero byte
    // rather than an empty array.
    for (const char *id : {"\xff", "\x00", "\x80", "\x10"})
        insert(makeSnapshot(QByteArray(id, 1), 1));
    // The order is that of insertion, not of byte value or of the hex text; QByteArray(1, '\0')
    // stands for the zero byte because the literal "\x00" alone would convert to an empty array.
    EXPECT_EQ(sessionIdsOf(all()), (QList<QByteArray>{"\xff", QByteArray(1, '\0'), "\x80", "\x10"}));

    m_userSessionSnapshotDao->deleteUserSessionSnapshotByUserSessionId(QByteArray(1, '\0'));
    m_userSessionSnapshotDao->deleteUserSessionSnapshotByUserSessionId("\x42"); // none: no error
    EXPECT_EQ(sessionIdsOf(all()), (QList<QByteArray>{"\xff", "\x80", "\x10"}));

    m_userSessionSnapshotDao->deleteAllUserSessionSnapshots();
    EXPECT_TRUE(all().isEmpty());
}

TEST_F(UserSessionSnapshotDaoImplTest, EmptyIdIsAZeroLengthBlobReadBackWithoutALog)
{
    // An empty id encodes to zero hex digits: a zero-length blob that still has blob type.
    insert(makeSnapshot(QByteArray(), 1));
    EXPECT_EQ(queryTypeOf("USER_SESSION_ID) FROM USER_SESSION_SNAPSHOT"), QStringLiteral("blob"));
    EXPECT_EQ(queryInt("SELECT length(USER_SESSION_ID) FROM USER_SESSION_SNAPSHOT"), 0);
    // The capture starts after the insert, so only the read is checked. Unlike the undecodable ids
    // in the last test, an empty id logs nothing.
    LogCapture log;
    const QList<UserSessionSnapshot> snapshots = all();
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_TRUE(snapshots.first().userSessionId().isEmpty());
    EXPECT_FALSE(snapshots.first().isNull());
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(UserSessionSnapshotDaoImplTest, DuplicateIdAndUnknownUserFail)
{
    insert(makeSnapshot("abc", 1));
    // Both cases run after "abc" for user 1 is in place: the first repeats that id for another
    // user, and the second uses user 99, which was never added.
    const struct
    {
        const char *name;
        UserSessionSnapshot snapshot;
    } cases[] = {
        {"same id", makeSnapshot("abc", 2)},
        {"unknown user", makeSnapshot("def", 99)},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        expectStorageException([&] { insert(testCase.snapshot); },
                               QStringLiteral("storage_impl::UserSessionSnapshotDaoImpl::insertUserSessionSnapshot"),
                               QStringLiteral("constraint failed"));
    }
    // Neither failed insert leaves a row, and the one stored first is still there with user 1.
    const QList<UserSessionSnapshot> snapshots = all();
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_EQ(snapshots.first().userId(), 1);
}

TEST_F(UserSessionSnapshotDaoImplTest, UserWithSnapshotsCannotBeDeleted)
{
    insert(makeSnapshot("s", 1));
    // The snapshot refers to user 1, so deleting the user fails until the snapshots are removed.
    EXPECT_THROW(m_userDao->deleteUserByUserId(1), StorageException);
    m_userSessionSnapshotDao->deleteAllUserSessionSnapshots();
    m_userDao->deleteUserByUserId(1);
    EXPECT_TRUE(m_userDao->findUserByUserId(1).isNull());
}

// Ids stored in another form than lower-case hex in a blob.
TEST_F(UserSessionSnapshotDaoImplTest, ForeignlyStoredIds)
{
    // Text and upper-case hex are not found by the delete, which compares
    // the blob of lower-case digits byte for byte; upper case still reads.
    rawExec("INSERT INTO USER_SESSION_SNAPSHOT VALUES ('01ab', 1, x'', 5)");
    // This id is upper-case hex in a blob; the lower-case digits the delete compares do not match
    // it, yet the read below still yields the bytes it spells.
    rawExec("INSERT INTO USER_SESSION_SNAPSHOT VALUES (CAST('CDEF' AS BLOB), 1, x'', 6)");
    m_userSessionSnapshotDao->deleteUserSessionSnapshotByUserSessionId(QByteArray("\x01\xab", 2));
    m_userSessionSnapshotDao->deleteUserSessionSnapshotByUserSessionId(QByteArray("\xcd\xef", 2));
    // Both rows survive their deletes and come back in insertion order.
    EXPECT_EQ(sessionIdsOf(all()), (QList<QByteArray>{QByteArray("\x01\xab", 2), QByteArray("\xcd\xef", 2)}));
    m_userSessionSnapshotDao->deleteAllUserSessionSnapshots();

    // Digits that do not decode give an empty id after two critical lines;
    // the row is kept.
    const QByteArray properties = "x'" + UserSessionSnapshotProperties().toByteArray().toHex() + "'";
    // Three digits, an odd count, cannot form whole bytes.
    rawExec("INSERT INTO USER_SESSION_SNAPSHOT VALUES (CAST('abc' AS BLOB), 2, " + properties + ", 7)");
    // The second character is not a hex digit.
    rawExec("INSERT INTO USER_SESSION_SNAPSHOT VALUES (CAST('0g' AS BLOB), 2, " + properties + ", 8)");
    LogCapture log;
    const QList<UserSessionSnapshot> snapshots = all();
    ASSERT_EQ(snapshots.size(), 2);
    for (const UserSessionSnapshot &snapshot : snapshots) {
        EXPECT_TRUE(snapshot.userSessionId().isEmpty());
        EXPECT_EQ(snapshot.userId(), 2);
        EXPECT_FALSE(snapshot.isNull());
    }
    // Rows keep insertion order, so the second one is the row with time 8.
    EXPECT_EQ(snapshots.at(1).lastAccessedByClientUtcMillis(), 8);
    const QList<LogCapture::Entry> entries = log.entries();
    // Each undecodable row gives two critical lines, a decoding complaint followed by the parse
    // message naming the stored text, so the lines for "0g" are the third and fourth.
    ASSERT_EQ(entries.size(), 4) << log.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(entries.at(0).message.startsWith(QStringLiteral("Wrong hexEncoded arg:")));
    EXPECT_EQ(entries.at(1).message, QStringLiteral("Cannot parse userSessionIdHex: \"abc\""));
    EXPECT_EQ(entries.at(3).message, QStringLiteral("Cannot parse userSessionIdHex: \"0g\""));
    for (const LogCapture::Entry &entry : entries)
        EXPECT_EQ(entry.type, QtCriticalMsg);
}

} // namespace
