// The real program over a storage directory holding only a database of the
// previous format: it converts the file once, field by field as the mapping
// says, leaves the old file as it was, and refuses to start on a conversion
// that the foreign keys reject.

#include "file_mode.h"
#include "kestro_server_process.h"
#include "v8_fixture_database.h"

#include "persistent_data_entities/attachment/attachment_properties.h"
#include "persistent_data_entities/room/user_to_room_relation_properties.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/user/user_properties.h"

#include "qstring_printer.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using kestro_server_app_test::KestroServerProcess;
using kestro_server_app_test::runSqlite;

// Each test gets its own temporary directory with a data subdirectory, the storage directory the
// server is started on; the old and new database paths point inside it.
class V8DatabaseConversionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test if no temporary directory could be made, since every path below depends
        // on it.
        ASSERT_TRUE(m_dir.isValid());
        m_storageDir = m_dir.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(m_storageDir));
        // Only the file name tells the old and new databases apart; the server is expected to find
        // the v8 file by this name in the storage directory and to write the v9 one beside it.
        m_v8Path = m_storageDir + QStringLiteral("/kestro_server_database_v8.db");
        m_v9Path = m_storageDir + QStringLiteral("/kestro_server_database_v9.db");
    }

    // Starts the server until it listens, then stops it; the output.
    QString runServerOnce()
    {
        // A fresh port for each run, so the second run does not depend on the first one's port.
        const quint16 port = kestro_server_app_test::freeLoopbackPort();
        KestroServerProcess server(m_dir.path());
        server.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                      QStringLiteral("--storage-dir"), QStringLiteral("data")});
        // Waiting for the bound message before stopping gives startup time to finish; on a timeout
        // the output shows how far it got.
        EXPECT_TRUE(server.waitForOutput(QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port)))
            << server.output().toStdString();
        // SIGTERM is the expected shutdown, and exit code 0 is required, so a crash during or
        // after the conversion fails the test.
        server.sendSignal(SIGTERM);
        EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
        // All output of the run, which the tests search for conversion messages.
        return server.output();
    }

    // Runs a query on the converted file and returns the rows as the sqlite3 shell prints them,
    // with columns joined by |.
    QStringList v9(const QString &sql) { return runSqlite(m_v9Path, sql); }

    // Hashes the whole file to show it unchanged byte for byte; a failed open is recorded as a
    // test failure, and the hash of empty data is returned.
    static QByteArray fileHash(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }

    // Removed with its contents when the fixture is destroyed, so each test starts without any
    // database.
    QTemporaryDir m_dir;
    QString m_storageDir;
    QString m_v8Path;
    QString m_v9Path;
};

TEST_F(V8DatabaseConversionTest, ConvertsOnceAndKeepsTheOldFile)
{
    // The old database: the checked-in script plus the generated profile and metadata blobs.
    kestro_server_app_test::createV8Fixture(m_v8Path);
    // Taken before the server ever runs, and compared after each run.
    const QByteArray v8Before = fileHash(m_v8Path);

    const QString firstRun = runServerOnce();
    // These log lines show the conversion ran in this run; the table and total lines are matched
    // only up to the opening parenthesis, so whatever follows it is not checked.
    EXPECT_TRUE(firstRun.contains(QStringLiteral("Start converting database from v8 to v9..."))) << firstRun.toStdString();
    EXPECT_TRUE(firstRun.contains(QStringLiteral("    Done converting TEXT_MESSAGE table. (")));
    EXPECT_TRUE(firstRun.contains(QStringLiteral("Done converting database. (")));
    EXPECT_EQ(fileHash(m_v8Path), v8Before);
    // The converted file holds the password hashes: it is the server's user's alone.
    EXPECT_EQ(test_support::fileMode(m_v9Path), 0600);

    // Only entity types up to 4 are compared; counters of other types are left unchecked.
    EXPECT_EQ(v9(QStringLiteral("SELECT * FROM ID_COUNTER WHERE ENTITY_TYPE <= 4 ORDER BY 1;")),
              QStringList({"1|4", "2|3", "3|4", "4|3"}));
    // Rooms: no properties, both times the old last-modified time.
    EXPECT_EQ(v9(QStringLiteral("SELECT ROOM_ID, ROOM_TYPE, ifnull(ROOM_NAME, '-'), PROPERTIES IS NULL, "
                                "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS FROM ROOM ORDER BY 1;")),
              QStringList({"1|0|-|1|1600000001000|1600000001000", "2|1|General|1|1600000002000|1600000002000"}));
    // Users: roles 3 gives an administrator, 2 and 0 do not.
    EXPECT_EQ(v9(QStringLiteral("SELECT USER_ID, USER_NAME, PASSWORD_HASH, ACCOUNT_STATUS, IS_ADMIN, "
                                "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS FROM USER ORDER BY 1;")),
              QStringList({"1|admin|29b6ff6b6c5d066d5d1c4c208e6fc6abd8a4d0fb|0|1|1600000003000|1600000003000",
                           "2|bob|0b9c2625dc21ef05f6ad4ddf47c5f203837aa32c|0|0|1600000004000|1600000004000",
                           "3|carol|da39a3ee5e6b4b0d3255bfef95601890afd80709|1|0|1600000005000|1600000005000"}));
    // Properties come back as hex text and are decoded with the current format's reader, so they
    // are checked field by field rather than byte by byte.
    const QStringList userProperties = v9(QStringLiteral("SELECT hex(PROPERTIES) FROM USER ORDER BY USER_ID;"));
    ASSERT_EQ(userProperties.size(), 3);
    // admin's blob has the first name at key 2, Julian day 2451545 and two e-mail addresses, of
    // which only the first survives.
    const UserProperties admin = UserProperties::fromByteArray(QByteArray::fromHex(userProperties[0].toLatin1()));
    EXPECT_EQ(admin.firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(admin.lastName(), QStringLiteral("Lovelace"));
    EXPECT_EQ(admin.dateOfBirth(), QDate(2000, 1, 1));
    EXPECT_EQ(admin.jobTitle(), QStringLiteral("Analyst"));
    EXPECT_EQ(admin.phoneNumbers(), QStringList({QStringLiteral("+1 555 0100")}));
    EXPECT_EQ(admin.emailAddresses(), QStringList({QStringLiteral("ada@example.org")}));
    const UserProperties bob = UserProperties::fromByteArray(QByteArray::fromHex(userProperties[1].toLatin1()));
    // bob's unknown key 14 is skipped while his nickname is kept, and no first name appears.
    EXPECT_EQ(bob.nickname(), QStringLiteral("Bobby"));
    EXPECT_EQ(bob.firstName(), QString());
    const UserProperties carol = UserProperties::fromByteArray(QByteArray::fromHex(userProperties[2].toLatin1()));
    // carol gets no profile blob from the generated SQL, yet ends up with one empty e-mail
    // address, as the decoder tests expect for an empty blob.
    EXPECT_EQ(carol.emailAddresses(), QStringList({QString()}));

    // Membership flags from the STATE bits; higher bits dropped.
    const QStringList relations =
        v9(QStringLiteral("SELECT USER_ID, ROOM_ID, hex(PROPERTIES) FROM USER_TO_ROOM_RELATION ORDER BY 1, 2;"));
    // Each row becomes user,room:flags, with one letter per flag in the order M moderator, A
    // archived, P pinned, N muted, and - when a flag is unset.
    QStringList flags;
    for (const QString &row : relations) {
        const QStringList cells = row.split(u'|');
        const UserToRoomRelationProperties p =
            UserToRoomRelationProperties::fromByteArray(QByteArray::fromHex(cells[2].toLatin1()));
        // arg(cells[0], cells[1]) fills %1 and %2; the next arg fills the lowest remaining
        // markers, %3 to %6, giving e.g. 1,2:-A-N for user 1 in room 2, archived and muted.
        flags.append(QStringLiteral("%1,%2:%3%4%5%6")
                         .arg(cells[0], cells[1])
                         .arg(p.isModerator() ? "M" : "-", p.isArchived() ? "A" : "-", p.isPinned() ? "P" : "-",
                              p.isNotificationsMuted() ? "N" : "-"));
    }
    // carol, user 3, is a moderator of room 2 only; bob's two memberships carry no flags.
    EXPECT_EQ(flags, QStringList({"1,1:M-P-", "1,2:-A-N", "2,1:----", "2,2:----", "3,2:M---"}));

    // The one picture keeps its image bytes and both times, with no properties stored.
    EXPECT_EQ(v9(QStringLiteral("SELECT USER_ID, hex(IMAGE_DATA), ifnull(length(PROPERTIES), 0), CREATED_UTC_MILLIS, "
                                "LAST_MODIFIED_UTC_MILLIS FROM USER_PICTURE;")),
              QStringList({"2|89504E470D0A1A0A|0|1600000006000|1600000006000"}));

    // Messages: markup from CONTENT_TYPE (5 and 0 plain), text from UTF-8,
    // times copied, type and properties from priority and metadata.
    EXPECT_EQ(v9(QStringLiteral("SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PARENT_TEXT_MESSAGE_ID, TEXT_MESSAGE_TYPE, "
                                "TEXT_MARKUP_TYPE, TEXT_MESSAGE_TEXT, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS "
                                "FROM TEXT_MESSAGE ORDER BY 1;")),
              QStringList({QStringLiteral("1|1|1|0|0|1|Grüße aus Köln|1600000010000|1600000011000"),
                           "2|2|1|1|0|1|plain reply|1600000012000|1600000013000",
                           "3|1|2|0|256|2|<b>issue</b>|1600000014000|1600000015000",
                           "4|2|2|0|0|3|**bold**|1600000016000|1600000017000"}));
    // Message properties are decoded from hex as for users; index i holds message i+1.
    const QStringList messageProperties =
        v9(QStringLiteral("SELECT hex(PROPERTIES) FROM TEXT_MESSAGE ORDER BY TEXT_MESSAGE_ID;"));
    ASSERT_EQ(messageProperties.size(), 4);
    const auto messageProps = [&](int index) {
        return TextMessageProperties::fromByteArray(QByteArray::fromHex(messageProperties[index].toLatin1()));
    };
    // Message 1 had the edited-metadata blob: its edit time, and bob's read mark at 1600000012500.
    EXPECT_EQ(messageProps(0).priority(), TextMessagePriority::Normal);
    EXPECT_EQ(messageProps(0).lastEditedUtcMillis(), 1600000011500);
    EXPECT_EQ(messageProps(0).textMessageReadTimestamps().value(2), 1600000012500);
    EXPECT_EQ(messageProps(1).priority(), TextMessagePriority::Critical);
    // Message 2 gets no metadata blob from the generated SQL, so it has no edit time, only its
    // priority.
    EXPECT_EQ(messageProps(1).lastEditedUtcMillis(), 0);
    // Message 3 had the issue blob, which gives type 256 and the issue fields; assignee 2 is bob.
    EXPECT_EQ(messageProps(2).priority(), TextMessagePriority::Blocker);
    EXPECT_EQ(messageProps(2).issueType(), IssueType::Bug);
    EXPECT_EQ(messageProps(2).issueStatus(), IssueStatus::InProgress);
    EXPECT_EQ(messageProps(2).issueAssignees(), FlatSet<qint64>{2});
    // A priority outside the enumeration falls back to Normal.
    EXPECT_EQ(messageProps(3).priority(), TextMessagePriority::Normal);

    // Attachment 2 has no checksum, shown as - by the CASE, because hex(NULL) would print an empty
    // string.
    EXPECT_EQ(v9(QStringLiteral("SELECT ATTACHMENT_ID, TEXT_MESSAGE_ID, ROOM_ID, ATTACHMENT_STATE, FILE_NAME, FILE_SIZE, "
                                "CASE WHEN FILE_CHECKSUM IS NULL THEN '-' ELSE hex(FILE_CHECKSUM) END, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS "
                                "FROM ATTACHMENT ORDER BY 1;")),
              QStringList({"1|1|1|15|report.pdf|3|A9993E364706816ABA3E25717850C26C9CD0D89D|1600000020000|1600000020000",
                           "2|3|2|1|empty.bin|0|-|1600000021000|1600000021000"}));
    const QStringList attachmentProperties =
        v9(QStringLiteral("SELECT hex(PROPERTIES) FROM ATTACHMENT ORDER BY ATTACHMENT_ID;"));
    ASSERT_EQ(attachmentProperties.size(), 2);
    // Only the first attachment's properties report a thumbnail.
    EXPECT_TRUE(AttachmentProperties::fromByteArray(QByteArray::fromHex(attachmentProperties[0].toLatin1())).hasThumbnail());
    EXPECT_FALSE(AttachmentProperties::fromByteArray(QByteArray::fromHex(attachmentProperties[1].toLatin1())).hasThumbnail());

    // Tasks, local data and server properties are compared as rows; only item 7 and property type
    // 4 are checked, so others may exist.
    EXPECT_EQ(v9(QStringLiteral("SELECT * FROM ATTACHMENT_DOWNLOAD_TASK;")), QStringList({"1|/downloads/report.pdf|2"}));
    EXPECT_EQ(v9(QStringLiteral("SELECT * FROM ATTACHMENT_UPLOAD_TASK;")), QStringList({"2|/uploads/empty.bin|1"}));
    EXPECT_EQ(v9(QStringLiteral("SELECT LOCAL_DATA_ITEM_ID, DATA_TYPE, hex(DATA) FROM LOCAL_DATA_ITEM WHERE "
                                "LOCAL_DATA_ITEM_ID = 7;")),
              QStringList({"7|3|CAFE"}));
    EXPECT_EQ(v9(QStringLiteral("SELECT TYPE, hex(DATA) FROM SERVER_PROPERTY WHERE TYPE = 4;")),
              QStringList({"4|0A0B0C"}));
    // The converted database has users, so no first data was added.
    EXPECT_EQ(v9(QStringLiteral("SELECT count(*) FROM USER;")), QStringList({"3"}));

    // A second run on the same directory must reuse the converted file and must leave the old
    // file's content untouched.
    const QString secondRun = runServerOnce();
    EXPECT_FALSE(secondRun.contains(QStringLiteral("Start converting database"))) << secondRun.toStdString();
    EXPECT_TRUE(secondRun.contains(QStringLiteral("Using existing database: ") + m_v9Path));
    EXPECT_EQ(fileHash(m_v8Path), v8Before);
}

TEST_F(V8DatabaseConversionTest, MembershipOfAMissingRoomFailsTheWholeConversion)
{
    // Adds a membership of user 1 in room 99, which has no room row, to the old database; the
    // conversion's foreign key check rejects it.
    kestro_server_app_test::createV8Fixture(m_v8Path, QStringLiteral("INSERT INTO USER_TO_ROOM_RELATION VALUES (1, 99, 0);"));
    const QByteArray v8Before = fileHash(m_v8Path);

    KestroServerProcess server(m_dir.path());
    server.start({QStringLiteral("--listen"),
                  QStringLiteral("127.0.0.1:%1").arg(kestro_server_app_test::freeLoopbackPort()),
                  QStringLiteral("--storage-dir"), QStringLiteral("data")});
    // No bound message is awaited: the process must exit by itself with code 1.
    EXPECT_EQ(server.waitForExit(), 1);
    const QString output = server.output();
    EXPECT_TRUE(output.contains(QStringLiteral("Database conversion failed:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("FOREIGN KEY constraint failed"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Starting listening")));
    // Neither a partial new database nor a lock file beside it may be left behind, and the old
    // file stays byte-identical.
    EXPECT_FALSE(QFileInfo::exists(m_v9Path));
    EXPECT_FALSE(QFileInfo::exists(m_v9Path + QStringLiteral(".lock")));
    EXPECT_EQ(fileHash(m_v8Path), v8Before);
}

} // namespace
