/*
 * Tests the local data item DAO against a real storage through the DaoTest fixture. It covers
 * storing, finding, replacing and deleting items by id and by type, selection in id order with a
 * limit, and ids taken from the shared counter. Most cases test the snapshot mechanism. Storing an
 * item of the storageCache type makes the DAO create an insert, a delete and an update trigger on
 * each other table, and each trigger deletes every storageCache item; deleting items by that type
 * drops the triggers again. triggerNames reads the triggers from sqlite_schema in rowid order, so
 * triggerNamesOf has to build its expected names table by table in the same INSERT, DELETE, UPDATE
 * order.
 */
#include "dao_test_fixture.h"
#include "log_capture.h"
#include "storage_exception_check.h"

#include "persistent_data_entities/local_data/local_data_item.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "storage/storage_impl/entity_type.h"

#include <functional>

using namespace dao_test;

namespace {

// Short names for the two types the tests set against each other: storageCache items are the
// snapshot that the triggers remove, and the triggers leave readTimestamps items alone.
const LocalDataItemDataType readTimestamps = LocalDataItemDataType::TextMessagesReadTimestamps;
const LocalDataItemDataType storageCache = LocalDataItemDataType::StorageCache;

// The tables of this storage that carry snapshot triggers, in creation order.
const QStringList triggeredTables = {
    QStringLiteral("ID_COUNTER"),
    QStringLiteral("USER"),
    QStringLiteral("USER_PICTURE"),
    QStringLiteral("ROOM"),
    QStringLiteral("USER_TO_ROOM_RELATION"),
    QStringLiteral("TEXT_MESSAGE"),
    QStringLiteral("ATTACHMENT"),
    QStringLiteral("ATTACHMENT_UPLOAD_TASK"),
    QStringLiteral("ATTACHMENT_DOWNLOAD_TASK"),
    QStringLiteral("SERVER_PROPERTY"),
    QStringLiteral("USER_SESSION_SNAPSHOT"),
};

// Builds three names per table in INSERT, DELETE, UPDATE order, so a comparison with
// triggerNames() also checks the order in which the DAO creates them; the 11 tables of
// triggeredTables give 33 names.
QStringList triggerNamesOf(const QStringList &tables)
{
    QStringList names;
    for (const QString &table : tables) {
        for (const char *operation : {"INSERT", "DELETE", "UPDATE"})
            names.append(QStringLiteral("ON_%1_ROW_%2").arg(table, QLatin1String(operation)));
    }
    return names;
}

// Keeps the ids in the order they were returned, so comparing the lists also checks the ordering.
QList<qint64> idsOf(const LocalDataItemList &items)
{
    QList<qint64> ids;
    for (const LocalDataItem &item : items)
        ids.append(item.localDataItemId());
    return ids;
}

class LocalDataItemDaoImplTest : public DaoTest
{
protected:
    // Goes through insertOrReplace, so storing an id that already exists replaces its row; the
    // default payload is the text the selection test reads back.
    void store(qint64 id, LocalDataItemDataType dataType, const QByteArray &data = "data")
    {
        m_localDataItemDao->insertOrReplaceLocalDataItem(LocalDataItem(id, dataType, data));
    }

    // The snapshot triggers in the file, in creation order.
    QStringList triggerNames()
    {
        return queryTexts("SELECT name FROM sqlite_schema WHERE type = 'trigger' ORDER BY rowid");
    }

    // A limit of -1 means no limit, as the selection cases show, so every item of the type comes
    // back in ascending id order.
    QList<qint64> itemIds(LocalDataItemDataType dataType)
    {
        return idsOf(m_localDataItemDao->selectLocalDataItemsByDataType(dataType, -1));
    }
};

TEST_F(LocalDataItemDaoImplTest, ItemIsFoundReplacedAndDeleted)
{
    // A missing id gives a null item, not an exception.
    EXPECT_TRUE(m_localDataItemDao->findLocalDataItemByLocalDataItemId(1).isNull());

    // The explicit length keeps the bytes after the embedded zero byte, so the round trip shows
    // the data is kept as binary and not cut at the first zero.
    const QByteArray bytes("\0\x01\xff tail", 7);
    store(1, readTimestamps, bytes);
    LocalDataItem found = m_localDataItemDao->findLocalDataItemByLocalDataItemId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.localDataItemId(), 1);
    EXPECT_EQ(found.dataType(), readTimestamps);
    EXPECT_EQ(found.data(), bytes);

    // Storing the same id again replaces the whole row, type and data alike, even when the payload
    // is empty.
    store(1, LocalDataItemDataType::Undefined, QByteArray());
    found = m_localDataItemDao->findLocalDataItemByLocalDataItemId(1);
    EXPECT_EQ(found.dataType(), LocalDataItemDataType(LocalDataItemDataType::Undefined));
    EXPECT_TRUE(found.data().isEmpty());
    // Even an empty payload must be stored with the SQL type blob, not as NULL.
    EXPECT_EQ(queryTypeOf("DATA) FROM LOCAL_DATA_ITEM"), QStringLiteral("blob"));

    m_localDataItemDao->deleteLocalDataItemByLocalDataItemId(2); // none: no error
    m_localDataItemDao->deleteLocalDataItemByLocalDataItemId(1);
    EXPECT_TRUE(m_localDataItemDao->findLocalDataItemByLocalDataItemId(1).isNull());
}

TEST_F(LocalDataItemDaoImplTest, IdsComeFromTheLocalDataItemCounter)
{
    // On a fresh storage the counter starts at 1 and each call takes the next value. After handing
    // out 1 and 2 the row holds 3, one past the last id.
    EXPECT_EQ(m_localDataItemDao->nextLocalDataItemId(), 1);
    EXPECT_EQ(m_localDataItemDao->nextLocalDataItemId(), 2);
    EXPECT_EQ(queryInt("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 6"), 3);
}

TEST_F(LocalDataItemDaoImplTest, SelectionByTypeIsAscendingAndLimited)
{
    // The ids go in out of order, so the ascending result must come from the query and not from
    // insertion order; id 3 has another type and must never appear.
    for (qint64 id : {5, 2, 9, 7})
        store(id, readTimestamps);
    store(3, LocalDataItemDataType::Undefined);

    // Each limit with its expected ids. For example, limit 3 takes the three smallest of 2, 5, 7,
    // 9, giving 2, 5, 7; limit 0 gives nothing; limit 100 is larger than the count and gives all
    // four.
    const struct
    {
        int limit;
        QList<qint64> ids;
    } cases[] = {
        {-1, {2, 5, 7, 9}},
        {1, {2}},
        {3, {2, 5, 7}},
        {0, {}},
        {-2, {2, 5, 7, 9}}, // SQLite reads other negative limits as no limit
        {100, {2, 5, 7, 9}},
    };
    for (const auto &testCase : cases) {
        EXPECT_EQ(idsOf(m_localDataItemDao->selectLocalDataItemsByDataType(readTimestamps, testCase.limit)),
                  testCase.ids)
            << "limit " << testCase.limit;
    }
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{});
    // Selected items carry their payload, here the default written by store.
    EXPECT_EQ(m_localDataItemDao->selectLocalDataItemsByDataType(readTimestamps, 1).first().data(),
              QByteArray("data"));
}

TEST_F(LocalDataItemDaoImplTest, UnknownDataTypeReadsAsUndefinedWithALog)
{
    store(1, readTimestamps);
    // Writes a stored type that the reader has no value for, going around the DAO.
    rawExec("UPDATE LOCAL_DATA_ITEM SET DATA_TYPE = 7");
    // Capture starts after the raw write, so only the log from the read is checked.
    LogCapture log;
    EXPECT_EQ(m_localDataItemDao->findLocalDataItemByLocalDataItemId(1).dataType(),
              LocalDataItemDataType(LocalDataItemDataType::Undefined));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value:")));
}

TEST_F(LocalDataItemDaoImplTest, DeletingByTypeKeepsOtherTypes)
{
    store(1, readTimestamps);
    store(2, storageCache);
    store(3, readTimestamps);
    // Only items 1 and 3 match the type; item 2 has the other type and must survive.
    m_localDataItemDao->deleteLocalDataItemsByDataType(readTimestamps);
    EXPECT_EQ(itemIds(readTimestamps), QList<qint64>{});
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{2});
}

TEST_F(LocalDataItemDaoImplTest, SnapshotWriteInstallsThreeTriggersOnEveryOtherTable)
{
    store(1, readTimestamps);
    EXPECT_EQ(triggerNames(), QStringList{}) << "other types install nothing";

    // Clearing the trace first makes the counts below cover only the statements of the next store
    // call.
    m_trace->clear();
    store(2, storageCache);
    EXPECT_EQ(triggerNames(), triggerNamesOf(triggeredTables));

    // The exact statement the DAO is expected to send. IF NOT EXISTS lets it be repeated over
    // triggers that already exist.
    const QString userUpdate = QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS ON_USER_ROW_UPDATE AFTER UPDATE ON USER BEGIN DELETE FROM LOCAL_DATA_ITEM "
        "WHERE DATA_TYPE = 2;END");
    EXPECT_EQ(m_trace->count(userUpdate), 1);
    // The schema must hold the trigger in the stored form of that statement; the next check spells
    // such a form out, and it lacks IF NOT EXISTS.
    EXPECT_EQ(schemaText(QStringLiteral("ON_USER_ROW_UPDATE")), storedSchemaText(userUpdate));
    EXPECT_EQ(schemaText(QStringLiteral("ON_ATTACHMENT_ROW_INSERT")),
              QStringLiteral("CREATE TRIGGER ON_ATTACHMENT_ROW_INSERT AFTER INSERT ON ATTACHMENT BEGIN DELETE FROM "
                             "LOCAL_DATA_ITEM WHERE DATA_TYPE = 2;END"));
    // 33 is 11 tables times 3 operations, one creation statement per trigger. None are made for
    // LOCAL_DATA_ITEM itself, so the items' own writes never remove the snapshot.
    EXPECT_EQ(m_trace->statements().filter(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ")).size(), 33);

    // A second snapshot over existing triggers creates nothing new.
    store(3, storageCache);
    EXPECT_EQ(triggerNames(), triggerNamesOf(triggeredTables));
    // Both snapshot items stay, because writing to LOCAL_DATA_ITEM fires no trigger.
    EXPECT_EQ(itemIds(storageCache), (QList<qint64>{2, 3}));
}

// Each change of another table drops every snapshot item and nothing else.
TEST_F(LocalDataItemDaoImplTest, AnyChangeOfAnotherTableDeletesTheSnapshot)
{
    // The rows that the changes below update, replace or delete must exist first; otherwise those
    // changes would touch no row and fire nothing, as the end of the test shows.
    addUser(1);
    addRoom(10);
    m_relationDao->insertOrReplaceUserToRoomRelation(UserToRoomRelation(1, 10, UserToRoomRelationProperties()));
    rawExec("INSERT INTO TEXT_MESSAGE VALUES (100)");

    // Each entry is one kind of write to a triggered table: insert, update, REPLACE, delete, and
    // the id allocations that write ID_COUNTER.
    const struct
    {
        const char *name;
        std::function<void()> change;
    } changes[] = {
        {"insert a user", [this] { addUser(2); }},
        {"update a room", [this] { rawExec("UPDATE ROOM SET ROOM_NAME = 'renamed' WHERE ROOM_ID = 10"); }},
        {"replace a room", [this] { addRoom(10); }},
        {"delete a text message", [this] { rawExec("DELETE FROM TEXT_MESSAGE"); }},
        {"allocate a user id", [this] { m_userDao->nextUserId(); }},
        {"allocate a local data item id", [this] { m_localDataItemDao->nextLocalDataItemId(); }},
        {"delete a membership", [this] { m_relationDao->deleteUserToRoomRelationByUserIdAndRoomId(1, 10); }},
        {"store a session snapshot",
         [this] {
             m_userSessionSnapshotDao->insertUserSessionSnapshot(
                 UserSessionSnapshot("s", 1, UserSessionSnapshotProperties(), 0));
         }},
        {"store a server property",
         [this] { m_serverPropertyDao->insertOrReplaceServerProperty(ServerProperty::fromKestroServerId("id")); }},
    };
    // The items are stored again before each change because the previous change deleted the
    // snapshot. The checks show that only items 60 and 61 go and item 50 stays, even when the
    // change is allocating a local data item id, since that writes ID_COUNTER.
    for (const auto &change : changes) {
        store(50, readTimestamps);
        store(60, storageCache);
        store(61, storageCache);
        change.change();
        EXPECT_EQ(itemIds(storageCache), QList<qint64>{}) << change.name;
        EXPECT_EQ(itemIds(readTimestamps), QList<qint64>{50}) << change.name;
    }

    // An UPDATE that matches no row fires nothing.
    store(60, storageCache);
    // This UPDATE matches no row, and the triggers fire per changed row, so nothing fires.
    rawExec("UPDATE USER SET IS_ADMIN = 1 WHERE USER_ID = 999");
    // Deleting a missing user likewise changes no row.
    m_userDao->deleteUserByUserId(999);
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{60});
}

TEST_F(LocalDataItemDaoImplTest, WritesToLocalDataItemsNeverDeleteTheSnapshot)
{
    // Every write here targets LOCAL_DATA_ITEM, including replacing and deleting rows of other
    // types and replacing the snapshot itself, and none of them removes item 1.
    store(1, storageCache);
    store(2, readTimestamps);
    store(2, readTimestamps, "replaced");
    store(3, LocalDataItemDataType::Undefined);
    m_localDataItemDao->deleteLocalDataItemByLocalDataItemId(3);
    m_localDataItemDao->deleteLocalDataItemsByDataType(readTimestamps);
    store(1, storageCache, "replaced snapshot");
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{1});
}

TEST_F(LocalDataItemDaoImplTest, DeletingSnapshotsByTypeDropsTheTriggers)
{
    // No triggers yet: nothing to drop, no error.
    m_localDataItemDao->deleteLocalDataItemsByDataType(storageCache);

    store(1, storageCache);
    store(2, readTimestamps);
    m_localDataItemDao->deleteLocalDataItemsByDataType(readTimestamps);
    // Deleting items of another type leaves all 33 triggers in place.
    EXPECT_EQ(triggerNames().size(), 33) << "other types keep the triggers";

    // Only deletion by the snapshot's own type drops the triggers, and it drops all of them.
    m_localDataItemDao->deleteLocalDataItemsByDataType(storageCache);
    EXPECT_EQ(triggerNames(), QStringList{});

    // Without triggers, other tables leave the items alone.
    rawExec("INSERT INTO LOCAL_DATA_ITEM VALUES (9, 2, x'')");
    // A user insert and a counter update would each have emptied the snapshot if any trigger were
    // left.
    addUser(1);
    m_userDao->nextUserId();
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{9});
}

TEST_F(LocalDataItemDaoImplTest, DeletingTheSnapshotByIdKeepsTheTriggers)
{
    store(1, storageCache);
    // Deleting a single item by id keeps the triggers, unlike deleting by type.
    m_localDataItemDao->deleteLocalDataItemByLocalDataItemId(1);
    EXPECT_EQ(triggerNames().size(), 33);

    // Still armed for a snapshot written later, even one put in place by hand.
    rawExec("INSERT INTO LOCAL_DATA_ITEM VALUES (2, 2, x'')");
    addRoom(1);
    // The row inserted by hand goes when the room is inserted, so the triggers act on it just as
    // on a snapshot stored through the DAO.
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{});
}

TEST_F(LocalDataItemDaoImplTest, TriggersAreCommittedWithTheSnapshotAndOutliveTheProcess)
{
    store(1, storageCache);
    // The commit before closing is what lets the triggers and the item last. The reopened
    // connection must see both, and the triggers must still fire there.
    commit();
    closeStorage();
    openStorage();
    EXPECT_EQ(triggerNames(), triggerNamesOf(triggeredTables));
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{1});
    addUser(1);
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{});
}

// SQLite's own tables (sqlite_sequence of an AUTOINCREMENT table, sqlite_stat1
// after ANALYZE, ...) refuse triggers: they are left out of the walk.
TEST_F(LocalDataItemDaoImplTest, InternalTablesAreLeftOutOfTheTriggerWalk)
{
    // AUTOINCREMENT makes SQLite create sqlite_sequence, and the insert fills it.
    rawExec("CREATE TABLE EXTRA (ID INTEGER PRIMARY KEY AUTOINCREMENT, X TEXT)");
    rawExec("INSERT INTO EXTRA (X) VALUES ('x')");
    rawExec("ANALYZE");
    rawExec("ANALYZE sqlite_schema"); // also writes sqlite_stat1
    const QStringList internalTables =
        queryTexts("SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE 'sqlite_%' ORDER BY name");
    // ASSERT stops the test if the setup did not produce the internal tables, since the checks
    // below would then prove nothing.
    ASSERT_TRUE(internalTables.contains(QStringLiteral("sqlite_sequence")));
    ASSERT_TRUE(internalTables.contains(QStringLiteral("sqlite_stat1")));

    store(1, storageCache);
    // Tables created later are walked too. EXTRA gets its three triggers after the fixed tables,
    // following creation order.
    EXPECT_EQ(triggerNames(), triggerNamesOf(triggeredTables + QStringList{QStringLiteral("EXTRA")}));
    rawExec("INSERT INTO EXTRA (X) VALUES ('y')");
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{});

    store(2, storageCache);
    // Dropping walks the same tables and still succeeds with the internal tables present.
    m_localDataItemDao->deleteLocalDataItemsByDataType(storageCache);
    EXPECT_EQ(triggerNames(), QStringList{});
}

// A table whose name cannot go into a trigger unquoted makes the walk fail.
// The snapshot row and the triggers made before the failure are undone, so
// no snapshot is left that some table could change behind its back; the
// pass's earlier writes stay.
TEST_F(LocalDataItemDaoImplTest, FailedTriggerCreationLeavesNeitherSnapshotNorTriggers)
{
    rawExec("CREATE TABLE \"BAD NAME\" (X INTEGER)");
    // An earlier write made in the same pass, which must survive the failure.
    store(1, readTimestamps);
    LogCapture log;
    // The exception comes from the generic statement runner and carries SQLite's message.
    expectStorageException([&] { store(2, storageCache); }, QStringLiteral("storage_impl::DaoImplNeeds::execSqlQuery"),
                           QStringLiteral("SQL logic error"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("SQL logic error")));
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{});
    EXPECT_EQ(triggerNames(), QStringList{});

    // After the commit, item 1 is stored while neither the snapshot row nor any trigger is, so the
    // rollback covered only the failed store.
    commit();
    EXPECT_EQ(itemIds(readTimestamps), QList<qint64>{1});
    EXPECT_EQ(itemIds(storageCache), QList<qint64>{});
    EXPECT_EQ(triggerNames(), QStringList{});

    // The storage goes on: the table is fixed and the next snapshot succeeds.
    rawExec("DROP TABLE \"BAD NAME\"");
    // With the table gone, the same walk succeeds and installs the full set.
    store(3, storageCache);
    EXPECT_EQ(triggerNames(), triggerNamesOf(triggeredTables));
}

} // namespace
