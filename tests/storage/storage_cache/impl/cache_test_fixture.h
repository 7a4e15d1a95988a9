#pragma once

// The storage cache over the SQLite storage of a temporary database file,
// with a CountingStorage between the two so that tests see which calls reach
// SQLite, and helpers to write rows behind the cache's back.

#include "forwarding_storage.h"
#include "pass_wait.h"
#include "temp_database_file.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "storage/storage_cache/impl/storage_cache_impl.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace storage_cache_test {

inline User makeUser(qint64 userId, const QString &userName = QString(), bool isAdmin = false)
{
    return User(userId, userName.isEmpty() ? QStringLiteral("user%1").arg(userId) : userName, QStringLiteral("hash"),
                UserStatus::Active, isAdmin, UserProperties(), 1000, 2000);
}

inline Room makeRoom(qint64 roomId, const QString &roomName = QString())
{
    return Room(roomId, RoomType::Public, roomName.isEmpty() ? QStringLiteral("room%1").arg(roomId) : roomName,
                RoomProperties(), 1000, 2000);
}

inline UserToRoomRelation makeRelation(qint64 userId, qint64 roomId, bool isModerator = false)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(isModerator);
    return UserToRoomRelation(userId, roomId, properties);
}

inline TextMessage makeTextMessage(qint64 textMessageId, qint64 userId, qint64 roomId)
{
    return TextMessage(textMessageId, userId, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                       QStringLiteral("text %1").arg(textMessageId), TextMessageProperties(), 1000 + textMessageId,
                       2000 + textMessageId);
}

inline Attachment makeAttachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId,
                                 qint64 lastModifiedUtcMillis = 0, const QString &fileName = QString())
{
    return Attachment(attachmentId, textMessageId, roomId, AttachmentState::ReadyForDownloadFromServerToClient,
                      fileName.isEmpty() ? QStringLiteral("file%1.txt").arg(attachmentId) : fileName, 10,
                      QByteArray(20, 'c'), AttachmentProperties(), 1000,
                      lastModifiedUtcMillis > 0 ? lastModifiedUtcMillis : 2000 + attachmentId);
}

class StorageCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_file.isValid());
        openCache();
    }

    void TearDown() override { closeCache(); }

    QString databasePath() const { return m_file.path(); }

    // A new storage cache over a new SQLite storage of the same file.
    void openCache()
    {
        m_counting = new CountingStorage(new StorageImpl(databasePath(), nullptr));
        m_cache = new storage_cache_impl::StorageCacheImpl(m_counting, nullptr);
    }

    // Destroys the storage cache (which saves its snapshot) and the storage.
    void closeCache()
    {
        delete m_cache;
        m_cache = nullptr;
        m_counting = nullptr;
    }

    // Runs the event loop until the pass's transaction is committed or lost.
    void finishPass() { ASSERT_TRUE(waitUntilPassEnds(m_cache)); }

    void reopenCache()
    {
        closeCache();
        openCache();
    }

    DaoCallLog &log() { return m_counting->log(); }
    int calls(const char *operation) { return log().count(QString::fromLatin1(operation)); }

    // The SQLite storage under the cache: writes made here are not seen by
    // the cache.
    Storage *bare() const { return m_counting->inner(); }

    void addUser(qint64 userId) { bare()->userDao()->insertOrReplaceUser(makeUser(userId)); }
    void addRoom(qint64 roomId) { bare()->roomDao()->insertOrReplaceRoom(makeRoom(roomId)); }
    void addTextMessage(qint64 textMessageId, qint64 userId, qint64 roomId)
    {
        bare()->textMessageDao()->insertTextMessage(makeTextMessage(textMessageId, userId, roomId));
    }

    TempDatabaseFile m_file;
    CountingStorage *m_counting = nullptr;
    storage_cache_impl::StorageCacheImpl *m_cache = nullptr;
};

} // namespace storage_cache_test
