/*
 * Tests four caches reached through m_cache. The upload and download task caches load every task
 * with one select and then answer from their own map. The server property cache holds each
 * looked-up type, missing ones included, until any write. The local data item cache forwards every
 * call. The fixture's call counts show which operations reached the underlying DAO, and failNext
 * shows what each cache keeps when a load or a write throws.
 */
#include "cache_test_fixture.h"

#include "persistent_data_entities/local_data/local_data_item_data_type.h"
#include "persistent_data_entities/server_property/server_property_type.h"
#include "storage/storage_cache/impl/attachment_download_task_cache.h"
#include "storage/storage_cache/impl/attachment_upload_task_cache.h"
#include "storage/storage_cache/impl/local_data_item_cache.h"
#include "storage/storage_cache/impl/server_property_cache.h"

namespace storage_cache_test {
namespace {

class TaskAndPropertyCacheTest : public StorageCacheTest
{
protected:
    void SetUp() override
    {
        StorageCacheTest::SetUp();
        addUser(1);
        addRoom(1);
        addTextMessage(10, 1, 1);
        // The tasks below use attachment ids 1 to 5, which exist here as attachments of message 10
        // in room 1.
        for (qint64 id = 1; id <= 5; ++id)
            bare()->attachmentDao()->insertAttachment(makeAttachment(id, 10, 1));
    }

    // The path is derived from the id, so two tasks built with the same id and state compare
    // equal.
    static AttachmentUploadTask uploadTask(qint64 attachmentId, AttachmentUploadTaskState state)
    {
        return AttachmentUploadTask(attachmentId, QStringLiteral("/up/%1").arg(attachmentId), state);
    }
    static AttachmentDownloadTask downloadTask(qint64 attachmentId, AttachmentDownloadTaskState state)
    {
        return AttachmentDownloadTask(attachmentId, QStringLiteral("/down/%1").arg(attachmentId), state);
    }
};

TEST_F(TaskAndPropertyCacheTest, UploadTasksAreLoadedOnceAndListedInAttachmentIdOrder)
{
    // Written out of id order, so that only the cache's own map orders them.
    for (const qint64 id : {4, 1, 3})
        bare()->attachmentUploadTaskDao()->insertOrReplaceTask(
            uploadTask(id, AttachmentUploadTaskState::Active));
    AttachmentUploadTaskDao *tasks = m_cache->attachmentUploadTaskDao();

    QList<qint64> ids;
    // This first read loads all tasks with one select, and the listing comes back as 1, 3, 4 from
    // the cache's map.
    for (const AttachmentUploadTask &task : tasks->selectAllTasks())
        ids.append(task.attachmentId());
    EXPECT_EQ(ids, QList<qint64>({1, 3, 4}));
    EXPECT_EQ(tasks->findTaskByAttachmentId(3), uploadTask(3, AttachmentUploadTaskState::Active));
    EXPECT_TRUE(tasks->findTaskByAttachmentId(2).isNull());

    // These writes go through the cache: task 3 is replaced with a paused copy, task 1 is deleted,
    // and attachment 5 has no task, so its delete removes nothing.
    tasks->insertOrReplaceTask(uploadTask(3, AttachmentUploadTaskState::Paused));
    tasks->deleteTaskByAttachmentId(1);
    tasks->deleteTaskByAttachmentId(5);
    EXPECT_EQ(tasks->findTaskByAttachmentId(3).state(), AttachmentUploadTaskState::Paused);
    EXPECT_EQ(tasks->selectAllTasks().size(), 2);
    // Only the initial load selected from the DAO; lookups by id never reached it.
    EXPECT_EQ(calls("selectAllAttachmentUploadTasks"), 1);
    EXPECT_EQ(calls("findAttachmentUploadTaskByAttachmentId"), 0);
    // The bare DAO lists the same tasks as the cache, so each write also reached it.
    EXPECT_EQ(bare()->attachmentUploadTaskDao()->selectAllTasks(),
              tasks->selectAllTasks());
}

TEST_F(TaskAndPropertyCacheTest, DownloadTasksFirstOperationIsAWriteAndANullTaskForNone)
{
    AttachmentDownloadTaskDao *tasks = m_cache->attachmentDownloadTaskDao();
    bare()->attachmentDownloadTaskDao()->insertOrReplaceTask(
        downloadTask(1, AttachmentDownloadTaskState::Completed));

    // Even when a write comes first, the cache loads everything, so task 1, written straight to
    // the DAO, is listed beside task 2.
    tasks->insertOrReplaceTask(downloadTask(2, AttachmentDownloadTaskState::Active));

    EXPECT_EQ(calls("selectAllAttachmentDownloadTasks"), 1);
    EXPECT_EQ(tasks->selectAllTasks().size(), 2);
    EXPECT_TRUE(tasks->findTaskByAttachmentId(3).isNull());
    // toString reports the number of held tasks.
    EXPECT_EQ(static_cast<storage_cache_impl::AttachmentDownloadTaskCache *>(tasks)->toString(),
              QStringLiteral("AttachmentDownloadTaskCache[2]"));
}

TEST_F(TaskAndPropertyCacheTest, TaskCachesInstallNothingWhenTheLoadFails)
{
    bare()->attachmentUploadTaskDao()->insertOrReplaceTask(
        uploadTask(1, AttachmentUploadTaskState::Active));
    auto *tasks = static_cast<storage_cache_impl::AttachmentUploadTaskCache *>(m_cache->attachmentUploadTaskDao());

    // The load throws once and nothing is installed; the next lookup retries the load and finds
    // task 1.
    log().failNext(QStringLiteral("selectAllAttachmentUploadTasks"));
    EXPECT_THROW(tasks->findTaskByAttachmentId(1), StorageException);
    EXPECT_FALSE(tasks->isLoaded());
    EXPECT_EQ(tasks->toString(), QStringLiteral("AttachmentUploadTaskCache[0]"));
    EXPECT_FALSE(tasks->findTaskByAttachmentId(1).isNull());

    // With the cache now loaded, a failed insert leaves task 2 out of the map.
    log().failNext(QStringLiteral("insertOrReplaceAttachmentUploadTask"));
    EXPECT_THROW(tasks->insertOrReplaceTask(uploadTask(2, AttachmentUploadTaskState::Active)),
                 StorageException);
    EXPECT_TRUE(tasks->findTaskByAttachmentId(2).isNull());
}

TEST_F(TaskAndPropertyCacheTest, ServerPropertiesAreHeldPerTypeAndForgottenOnAnyWrite)
{
    ServerPropertyDao *properties = m_cache->serverPropertyDao();
    auto *cache = static_cast<storage_cache_impl::ServerPropertyCache *>(properties);
    const ServerProperty id = ServerProperty::fromKestroServerId(QByteArray("server-1"));

    // A type without a row is held as the null property too.
    EXPECT_TRUE(properties->findServerPropertyByServerPropertyType(ServerPropertyType::SmtpServerOptions).isNull());
    EXPECT_TRUE(properties->findServerPropertyByServerPropertyType(ServerPropertyType::SmtpServerOptions).isNull());
    EXPECT_EQ(calls("findServerPropertyByServerPropertyType"), 1);

    // A write drops every held type, not only the type that was written.
    properties->insertOrReplaceServerProperty(id);
    EXPECT_EQ(cache->size(), 0);
    EXPECT_TRUE(properties->findServerPropertyByServerPropertyType(ServerPropertyType::SmtpServerOptions).isNull());
    EXPECT_EQ(properties->findServerPropertyByServerPropertyType(ServerPropertyType::KestroServerId), id);
    EXPECT_EQ(properties->findServerPropertyByServerPropertyType(ServerPropertyType::KestroServerId), id);
    // One lookup per type reached the DAO after the write, so the count rises from 1 to 3 although
    // KestroServerId was read twice.
    EXPECT_EQ(calls("findServerPropertyByServerPropertyType"), 3);
    EXPECT_EQ(cache->toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=2]"));

    log().failNext(QStringLiteral("insertOrReplaceServerProperty"));
    // A write that throws keeps both held entries.
    EXPECT_THROW(properties->insertOrReplaceServerProperty(ServerProperty::fromKestroServerId("server-2")),
                 StorageException);
    EXPECT_EQ(cache->size(), 2);
}

TEST_F(TaskAndPropertyCacheTest, LocalDataItemsPassEveryCallThrough)
{
    // No call here is served from a cache; each one appears in the DAO counts below.
    LocalDataItemDao *items = m_cache->localDataItemDao();
    const qint64 first = items->nextLocalDataItemId();
    LocalDataItem timestamps(first, LocalDataItemDataType::TextMessagesReadTimestamps, QByteArray());
    timestamps.setDataAsTextMessagesReadTimestamps({{10, 5000}});
    items->insertOrReplaceLocalDataItem(timestamps);
    // Reusing the first item's data gives a second item of the same type, so the select returns
    // both, first and then first + 7.
    items->insertOrReplaceLocalDataItem(
        LocalDataItem(first + 7, LocalDataItemDataType::TextMessagesReadTimestamps, timestamps.data()));

    const LocalDataItemList selected =
        items->selectLocalDataItemsByDataType(LocalDataItemDataType::TextMessagesReadTimestamps, -1);
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected.at(0).localDataItemId(), first);
    EXPECT_EQ(selected.at(1).localDataItemId(), first + 7);
    EXPECT_EQ(items->findLocalDataItemByLocalDataItemId(first).dataAsTextMessagesReadTimestamps().value(10), 5000);
    items->deleteLocalDataItemByLocalDataItemId(first);
    // Deleting by type removes the remaining item, so the select comes back empty.
    items->deleteLocalDataItemsByDataType(LocalDataItemDataType::TextMessagesReadTimestamps);
    EXPECT_TRUE(items->selectLocalDataItemsByDataType(LocalDataItemDataType::TextMessagesReadTimestamps, -1).isEmpty());

    // Each forwarded call is counted once per use: one id, two inserts, one find and one delete.
    EXPECT_EQ(calls("nextLocalDataItemId"), 1);
    EXPECT_EQ(calls("insertOrReplaceLocalDataItem"), 2);
    EXPECT_EQ(calls("findLocalDataItemByLocalDataItemId"), 1);
    EXPECT_EQ(calls("deleteLocalDataItemByLocalDataItemId"), 1);
    // The cache holds nothing after all these calls.
    EXPECT_EQ(static_cast<storage_cache_impl::LocalDataItemCache *>(items)->toString(),
              QStringLiteral("LocalDataItemCache[Empty]"));
}

} // namespace
} // namespace storage_cache_test
