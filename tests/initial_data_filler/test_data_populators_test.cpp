// The test data filler end to end in one process: a small configuration with
// material folders filled into an empty database through the engine, the
// shape of what it makes, its log lines, and how the chain goes on when
// material or rooms are missing.

#include "attachment_file_storage/attachment_file_storage.h"
#include "initial_data_filler/fill_initial_data_if_needed.h"
#include "initial_data_filler/impl/private_room_populator.h"
#include "initial_data_filler/impl/public_room_populator.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "initial_data_filler/impl/user_populator.h"
#include "persistent_data_entities/user/user.h"

#include "filler_test_database.h"
#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace initial_data_filler_impl;

class TestDataPopulatorsTest : public FillerTestDatabase
{
protected:
    void makeFile(const QString &relative, const QByteArray &content)
    {
        const QString path = m_dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Writes the configuration, runs the filler and waits for its last line.
    void fill(const QByteArray &configJson)
    {
        makeFile(QStringLiteral("config.json"), configJson);
        fillInitialDataIfNeeded(m_dir.filePath(QStringLiteral("config.json")), false, m_server);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.contains(QStringLiteral("*** DONE ***")); }, 120000))
            << m_log.messages().join(QLatin1Char('\n')).toStdString();
    }

    int queryInt(const QString &sql) { return query(sql).value(0).toInt(); }

    LogCapture m_log;
};

TEST_F(TestDataPopulatorsTest, SmallConfigurationFillsAnEmptyDatabase)
{
    for (const char *name : {"Anna_Lopez", "Bob_Stone", "Carl", "Admin_Smith"}) {
        makeFile(QStringLiteral("material/pics/%1.jpg").arg(QLatin1String(name)), QByteArray("picture of ") + name);
    }
    makeFile(QStringLiteral("material/names/rooms.txt"), "Lobby\nProjects\nRandom\n");
    makeFile(QStringLiteral("material/texts/lines.txt"), "first line\nsecond line\n\nthird line\n");
    makeFile(QStringLiteral("material/files/a.txt"), "contents of a");
    makeFile(QStringLiteral("material/files/b.bin"), QByteArray(5000, 'b'));

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    fill(R"({"characters_dirs": ["material/pics"], "public_room_names_dirs": ["material/names"],
             "texts_dirs": ["material/texts"], "attachments_dirs": ["material/files"],
             "total_number_of_users": 10, "number_of_private_rooms_per_user": 2,
             "total_number_of_public_rooms": 4, "min_users_in_public_room": 2, "max_users_in_public_room": 4,
             "total_number_of_text_messages": 300, "total_number_of_attachments": 3})");
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // Log lines: each populator's start, progress lines of the form
    // "<count> (<percent>) <name> created;[ <rate>/sec]", the last line.
    for (const char *line : {"### Creating users...", "### Creating private rooms...", "### Creating public rooms...",
                             "### Creating text messages...", "### Creating attachments...", "*** DONE ***"}) {
        EXPECT_EQ(m_log.count(QString::fromLatin1(line)), 1) << line;
    }
    const QRegularExpression progress(
        QStringLiteral("^\\d+ \\(\\d+\\.\\d\\d%\\) (users|private rooms|attachments) created;( \\d+/sec)?$"));
    QStringList progressNames;
    for (const QString &message : m_log.messages()) {
        const QRegularExpressionMatch match = progress.match(message);
        if (match.hasMatch()) {
            progressNames.append(match.captured(1));
        }
    }
    EXPECT_TRUE(progressNames.contains(QStringLiteral("users"))) << m_log.messages().join('\n').toStdString();
    EXPECT_TRUE(progressNames.contains(QStringLiteral("private rooms")));
    EXPECT_TRUE(progressNames.contains(QStringLiteral("attachments")));
    // The attachment folder is walked, not read as a file.
    EXPECT_FALSE(m_log.contains(QtCriticalMsg, QStringLiteral("Cannot read file:")));

    // Attachments, read while the server still exists: the two files in
    // turn, each stored and ready.
    AttachmentFileStorage *files = AttachmentFileStorage::instance(m_server);
    const QStringList attachments = query(QStringLiteral(
        "SELECT ATTACHMENT_ID, FILE_NAME, FILE_SIZE, ATTACHMENT_STATE, hex(FILE_CHECKSUM) FROM ATTACHMENT ORDER BY 1"));
    openEngine();
    files = AttachmentFileStorage::instance(m_server);
    ASSERT_EQ(attachments.size(), 3) << attachments.join('\n').toStdString();
    QStringList attachmentNames;
    for (const QString &row : attachments) {
        const QStringList cells = row.split(u'|');
        attachmentNames.append(cells[1]);
        QFile stored(files->attachmentFilePath(cells[0].toLongLong()));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
        const QByteArray bytes = stored.readAll();
        EXPECT_EQ(cells[2].toLongLong(), bytes.size());
        EXPECT_EQ(cells[3], QStringLiteral("15"));
        EXPECT_EQ(cells[4], QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper()));
    }
    EXPECT_EQ(attachmentNames, QStringList({"a.txt", "b.bin", "a.txt"}));

    // The administrator plus exactly ten accounts, numbered per character;
    // the Admin_Smith accounts are administrators. Each account's password is
    // its character's name and "-pass"; pictures as read from the files.
    const QStringList users = query(QStringLiteral(
        "SELECT U.USER_NAME, U.IS_ADMIN, U.PASSWORD_HASH, ifnull(P.IMAGE_DATA, '') FROM USER U LEFT JOIN USER_PICTURE P "
        "USING (USER_ID) ORDER BY U.USER_ID"));
    ASSERT_EQ(users.size(), 11);
    EXPECT_EQ(users[0], QStringLiteral("admin|1|%1|").arg(User::hashPassword(QStringLiteral("admin-pass"))));
    QMap<QString, int> perCharacter;
    // The administrator took "admin": accounts of Admin_Smith start at admin1.
    QMap<QString, int> nextSuffix{{QStringLiteral("admin"), 1}};
    const QRegularExpression numbered(QStringLiteral("^([a-z]+?)(\\d*)$"));
    for (qsizetype i = 1; i < users.size(); ++i) {
        const QStringList cells = users[i].split(u'|');
        const QRegularExpressionMatch match = numbered.match(cells[0]);
        ASSERT_TRUE(match.hasMatch()) << cells[0].toStdString();
        const QString base = match.captured(1);
        // Numbered in creation order: anna, anna1, anna2.
        const int suffix = nextSuffix[base]++;
        EXPECT_EQ(match.captured(2), suffix == 0 ? QString() : QString::number(suffix));
        ++perCharacter[base];
        EXPECT_EQ(cells[1], base == QStringLiteral("admin") ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(cells[2], User::hashPassword(base + QStringLiteral("-pass")));
        EXPECT_TRUE(cells[3].startsWith(QStringLiteral("picture of "))) << cells[3].toStdString();
    }
    EXPECT_EQ(perCharacter.keys(), QStringList({"admin", "anna", "bob", "carl"}));
    QList<int> counts = perCharacter.values();
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, QList<int>({2, 2, 3, 3}));

    // min(11 * 10 / 2, 2 * 11 / 2) = 11 distinct private pairs; four public
    // rooms of 2 to 4 members.
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM ROOM WHERE ROOM_TYPE = 0")), 11);
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM (SELECT ROOM_ID FROM USER_TO_ROOM_RELATION JOIN ROOM "
                                      "USING (ROOM_ID) WHERE ROOM_TYPE = 0 GROUP BY ROOM_ID HAVING count(*) = 2)")),
              11);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) BETWEEN 2 AND 4 FROM ROOM R JOIN USER_TO_ROOM_RELATION M USING "
                                   "(ROOM_ID) WHERE R.ROOM_TYPE = 1 GROUP BY R.ROOM_ID")),
              QStringList({"1", "1", "1", "1"}));
    EXPECT_EQ(query(QStringLiteral("SELECT ROOM_NAME FROM ROOM WHERE ROOM_TYPE = 1 AND ROOM_NAME NOT IN "
                                   "('Lobby', 'Projects', 'Random')")),
              QStringList());

    // Exactly 300 messages from room members, spread over the past year: the
    // first (k = 1) dated 364.78 days back, the last at its making.
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM TEXT_MESSAGE")), 300);
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM TEXT_MESSAGE T WHERE NOT EXISTS (SELECT 1 FROM "
                                      "USER_TO_ROOM_RELATION M WHERE M.ROOM_ID = T.ROOM_ID AND M.USER_ID = T.USER_ID)")),
              0);
    const QStringList times =
        query(QStringLiteral("SELECT min(CREATED_UTC_MILLIS), max(CREATED_UTC_MILLIS) FROM TEXT_MESSAGE"))
            .value(0)
            .split(u'|');
    const qint64 firstOffset = qint64((1.0 - 1.0 / 300) * 31536000000.0);
    EXPECT_GE(times.value(0).toLongLong(), before - firstOffset);
    EXPECT_LE(times.value(0).toLongLong(), after - firstOffset);
    EXPECT_GE(times.value(1).toLongLong(), before);
    EXPECT_LE(times.value(1).toLongLong(), after);
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM TEXT_MESSAGE WHERE CAST(TEXT_MESSAGE_TEXT AS TEXT) NOT IN "
                                      "('first line', 'second line', 'third line')")),
              0);
    // Issues only among top-level messages, about one in five of them.
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM TEXT_MESSAGE WHERE PARENT_TEXT_MESSAGE_ID != 0 AND "
                                      "TEXT_MESSAGE_TYPE = 256")),
              0);
    const double issueShare = query(QStringLiteral("SELECT avg(TEXT_MESSAGE_TYPE = 256) FROM TEXT_MESSAGE WHERE "
                                                   "PARENT_TEXT_MESSAGE_ID = 0"))
                                  .value(0)
                                  .toDouble();
    EXPECT_GT(issueShare, 0.08);
    EXPECT_LT(issueShare, 0.35);
}

struct ChainCase
{
    const char *name;
    const char *config;
    const char *critical;
    // Rows of "SELECT count(*) of public rooms, messages, attachments".
    const char *counts;
};

// Test names print the case name.
void PrintTo(const ChainCase &c, std::ostream *os)
{
    *os << c.name;
}

// Missing material never stops the chain: it logs and goes on to the end.
const ChainCase kChainCases[] = {
    {"PublicRoomsWithoutNames",
     R"({"total_number_of_users": 2, "number_of_private_rooms_per_user": 1, "total_number_of_public_rooms": 3,
         "total_number_of_text_messages": 5})",
     "No public room names found", "0|5|0"},
    // Public rooms of no members are refused by the engine, so no room is
    // left to post in; the attachments then find no message.
    {"NoRoomWithMembers",
     R"({"public_room_names_dirs": ["names"], "total_number_of_public_rooms": 2, "total_number_of_text_messages": 5,
         "total_number_of_attachments": 1, "attachments_dirs": ["names/rooms.txt"]})",
     "No rooms with members to post text messages in", "0|0|0"},
};

class TestDataChain : public TestDataPopulatorsTest, public testing::WithParamInterface<ChainCase>
{
};

TEST_P(TestDataChain, GoesOnToTheEnd)
{
    makeFile(QStringLiteral("names/rooms.txt"), "Empty room\n");
    fill(GetParam().config);
    EXPECT_TRUE(m_log.contains(QtCriticalMsg, QString::fromLatin1(GetParam().critical)))
        << m_log.messages().join('\n').toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT (SELECT count(*) FROM ROOM WHERE ROOM_TYPE = 1), (SELECT count(*) FROM "
                                   "TEXT_MESSAGE), (SELECT count(*) FROM ATTACHMENT)")),
              QStringList({QString::fromLatin1(GetParam().counts)}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TestDataChain, testing::ValuesIn(kChainCases),
                         [](const testing::TestParamInfo<ChainCase> &info) { return info.param.name; });

// An attachment whose file cannot be stored is not announced ready.
TEST_F(TestDataPopulatorsTest, AttachmentWhoseFileCannotBeWrittenStaysAsCreated)
{
    closeEngine();
    // A file where the attachments folder should be.
    makeFile(QStringLiteral("attachments"), "in the way");
    openEngine();
    makeFile(QStringLiteral("files/report.txt"), "report");
    fill(R"({"total_number_of_users": 1, "number_of_private_rooms_per_user": 1, "total_number_of_text_messages": 2,
             "total_number_of_attachments": 1, "attachments_dirs": ["files/report.txt"]})");
    EXPECT_TRUE(m_log.contains(QtCriticalMsg, QStringLiteral("Cannot write attachment file for attachmentId:")));
    EXPECT_EQ(query(QStringLiteral("SELECT FILE_NAME, FILE_SIZE, ATTACHMENT_STATE, length(FILE_CHECKSUM) FROM "
                                   "ATTACHMENT")),
              QStringList({"report.txt|6|1|0"}));
}

TEST_F(TestDataPopulatorsTest, SecondStartIsRefusedAndAnEmptyTotalEndsInTheFirstBatch)
{
    makeFile(QStringLiteral("config.json"), "{}");
    TestDataFillerContext context(m_dir.filePath(QStringLiteral("config.json")), m_server);
    auto *populator = new PublicRoomPopulator(&context);
    QSignalSpy done(populator, &TestDataPopulator::done);
    populator->startAndDeleteLaterWhenDone();
    populator->startAndDeleteLaterWhenDone();
    EXPECT_TRUE(m_log.contains(QtCriticalMsg, QStringLiteral("Already started")));
    EXPECT_EQ(m_log.count(QStringLiteral("### Creating public rooms...")), 1);
    ASSERT_TRUE(done.wait(60000));
    EXPECT_TRUE(m_log.contains(QStringLiteral("Done.")));
    // The batch that ends with "Done." logs no progress line here.
    EXPECT_FALSE(m_log.contains(QStringLiteral("public rooms created;")));
}

struct PairsCase
{
    const char *name;
    int userCount;
    int roomsPerUser;
    int expectedPairs;
};

// Test names print the case name.
void PrintTo(const PairsCase &c, std::ostream *os)
{
    *os << c.name;
}

const PairsCase kPairsCases[] = {
    {"EveryPairOfThree", 3, 5, 3},
    {"TenUsersOneRoomEach", 10, 1, 5},
    {"OddProductRoundsDown", 5, 1, 2},
    {"SingleUser", 1, 5, 0},
    {"NoRoomsWanted", 4, 0, 0},
    {"NegativeWish", 4, -3, 0},
};

class PrivateRoomPairs : public testing::TestWithParam<PairsCase>
{
};

TEST_P(PrivateRoomPairs, DistinctOrderedPairsOfTheGivenIds)
{
    QList<qint64> ids;
    for (int i = 0; i < GetParam().userCount; ++i) {
        ids.append(100 + 7 * i);
    }
    const QSet<QPair<qint64, qint64>> pairs =
        PrivateRoomPopulator::randomUserIdPairs(ids, GetParam().roomsPerUser);
    EXPECT_EQ(pairs.size(), GetParam().expectedPairs);
    for (const auto &pair : pairs) {
        EXPECT_LT(pair.first, pair.second);
        EXPECT_TRUE(ids.contains(pair.first) && ids.contains(pair.second));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivateRoomPairs, testing::ValuesIn(kPairsCases),
                         [](const testing::TestParamInfo<PairsCase> &info) { return info.param.name; });

} // namespace
