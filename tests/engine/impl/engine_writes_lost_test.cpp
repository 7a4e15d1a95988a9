#include "engine_fixture.h"

#include "engine/text_message_engine.h"
#include "engine/user_picture_engine.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_picture_properties.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_interface/storage_exception.h"

#include "full_disk_vfs.h"
#include "log_capture.h"
#include "thumbnail_test_images.h"

#include <QtTest/QSignalSpy>

#include <sqlite3.h>

#include <algorithm>

namespace engine_impl_test {
namespace {

// Refuses every COMMIT on the connection while it lives, as a disk that
// cannot take the pass's pages would make it fail.
class EngineWritesLostCommitRefuser
{
public:
    explicit EngineWritesLostCommitRefuser(SQLiteDatabase *database)
        : m_handle(database->handle())
    {
        sqlite3_set_authorizer(m_handle, &EngineWritesLostCommitRefuser::authorize, nullptr);
    }
    ~EngineWritesLostCommitRefuser() { sqlite3_set_authorizer(m_handle, nullptr, nullptr); }
    EngineWritesLostCommitRefuser(const EngineWritesLostCommitRefuser &) = delete;
    EngineWritesLostCommitRefuser &operator=(const EngineWritesLostCommitRefuser &) = delete;

private:
    static int authorize(void *, int action, const char *arg1, const char *, const char *, const char *)
    {
        return action == SQLITE_TRANSACTION && qstrcmp(arg1, "COMMIT") == 0 ? SQLITE_DENY : SQLITE_OK;
    }

    sqlite3 *m_handle;
};

class EngineWritesLostTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        addUser(1);
        addRoom(10, RoomType::Public, {1});
        waitUntilPassEnds();
        m_events->clear();
    }

    SQLiteDatabase *database() { return SQLiteDatabaseRegistry::acquire(databasePath()); }

    qint64 pageCount()
    {
        SQLiteStatement statement = database()->prepare("PRAGMA page_count");
        qint64 pages = 0;
        if (statement.step() == SQLiteStepResult::Row)
            statement.columnInt64(0, pages);
        statement.finalize();
        return pages;
    }

    qint64 postMessage(const QString &text)
    {
        return m_engine->textMessageEngine()->createNewTextMessage(1, 10, 0, TextMessageType::Regular,
                                                                   TextMarkupType::TextPlain, text,
                                                                   TextMessageProperties());
    }
};

// A disk that fills up before the pass's COMMIT: the facade relays the loss
// once, after the events it retracts; the ids they named are not handed out
// again once there is room.
TEST_F(EngineWritesLostTest, CommitOnAFullDiskIsRelayedAndItsIdsAreNotReused)
{
    closeEngine();
    FullDiskVfs disk;
    openEngine();
    QSignalSpy lost(m_engine.get(), &Engine::writesLost);
    QList<qint64> announced;
    for (int i = 0; i < 3; ++i)
        announced.append(postMessage(QString(3000, QLatin1Char('a' + i))));
    EXPECT_EQ(m_events->types().size(), 3);
    disk.setFull(true);
    {
        LogCapture log;
        waitUntilPassEnds();
    }
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.at(0).at(0).toString(), QStringLiteral("database or disk is full"));
    for (const qint64 id : announced)
        EXPECT_TRUE(m_engine->textMessageEngine()->findTextMessageByTextMessageId(id).isNull()) << id;

    disk.setFull(false);
    const qint64 next = postMessage(QStringLiteral("kept"));
    EXPECT_GT(next, *std::max_element(announced.cbegin(), announced.cend()));
    reopenEngine();
    EXPECT_EQ(m_engine->textMessageEngine()->findTextMessageByTextMessageId(next).text(), QStringLiteral("kept"));
    EXPECT_EQ(lost.count(), 1);
    closeEngine();
}

// A full disk part-way through a pass: SQLite rolls the whole pass back, the
// failing operation throws and announces nothing, the facade relays the loss
// of the earlier operations' writes, and their ids stay used.
TEST_F(EngineWritesLostTest, FullDiskMidPassIsRelayedAndItsIdsAreNotReused)
{
    ASSERT_FALSE(database()->exec("PRAGMA max_page_count = " + QByteArray::number(pageCount() + 4)).isError());
    QSignalSpy lost(m_engine.get(), &Engine::writesLost);
    QList<qint64> announced;
    {
        LogCapture log;
        try {
            for (int i = 0; i < 200; ++i)
                announced.append(postMessage(QString(3000, QLatin1Char('a' + i % 26))));
            FAIL() << "the disk never filled";
        } catch (const StorageException &exception) {
            EXPECT_EQ(exception.what(), QStringLiteral("database or disk is full"));
        }
    }
    ASSERT_GE(announced.size(), 1);
    EXPECT_EQ(m_events->types().size(), announced.size()) << "the failed operation announced nothing";
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.at(0).at(0).toString(), QStringLiteral("The transaction was rolled back by SQLite"));

    ASSERT_FALSE(database()->exec("PRAGMA max_page_count = 1000000").isError());
    const qint64 next = postMessage(QStringLiteral("kept"));
    EXPECT_GT(next, *std::max_element(announced.cbegin(), announced.cend()));
    reopenEngine();
    for (const qint64 id : announced)
        EXPECT_TRUE(m_engine->textMessageEngine()->findTextMessageByTextMessageId(id).isNull()) << id;
    EXPECT_EQ(m_engine->textMessageEngine()->findTextMessageByTextMessageId(next).text(), QStringLiteral("kept"));
}

// Each COMMIT that succeeds is relayed once, and the writes of a pass count
// as uncommitted until their COMMIT succeeds or fails.
TEST_F(EngineWritesLostTest, CommitsAreRelayedAndUncommittedWritesAreReported)
{
    QSignalSpy committed(m_engine.get(), &Engine::transactionCommitted);
    QSignalSpy lost(m_engine.get(), &Engine::writesLost);
    EXPECT_FALSE(m_engine->hasUncommittedWrites());
    postMessage(QStringLiteral("first"));
    EXPECT_TRUE(m_engine->hasUncommittedWrites());
    EXPECT_EQ(committed.count(), 0);
    waitUntilPassEnds();
    EXPECT_EQ(committed.count(), 1);
    EXPECT_FALSE(m_engine->hasUncommittedWrites());

    postMessage(QStringLiteral("second"));
    {
        EngineWritesLostCommitRefuser refuser(database());
        LogCapture log;
        waitUntilPassEnds();
    }
    EXPECT_EQ(committed.count(), 1) << "a refused COMMIT is reported as lost writes only";
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(m_engine->hasUncommittedWrites());
}

// The picture engine's thumbnails mirror the stored pictures: a thumbnail made
// from a picture of a lost pass must not outlive it.
TEST_F(EngineWritesLostTest, ThumbnailOfALostPictureIsDropped)
{
    m_engine->userPictureEngine()->setUserPicture(1, engine_test::encodeImage(engine_test::stripes(128, 64), "PNG"), UserPictureProperties());
    ASSERT_FALSE(m_engine->userPictureEngine()->userThumbnail(1).isEmpty());
    {
        EngineWritesLostCommitRefuser refuser(database());
        LogCapture log;
        waitUntilPassEnds();
    }
    EXPECT_TRUE(m_engine->userPictureEngine()->findUserPictureByUserId(1).isNull());
    EXPECT_TRUE(m_engine->userPictureEngine()->userThumbnail(1).isEmpty());
}

} // namespace
} // namespace engine_impl_test
