#pragma once

// The engine (EngineImpl) over the storage of a temporary database file
// (through the storage cache on the suite's second run, see
// engine_test_storage.h), a recorder of what its listeners receive, and
// shortcuts that store rows directly (without events) to set a scene.

#include "engine_event_recorder.h"
#include "engine_test_storage.h"
#include "pass_wait.h"
#include "qstring_printer.h"
#include "temp_database_file.h"

#include "engine/engine.h"
#include "engine/events/engine_event.h"
#include "engine/impl/engine_impl.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/dao/attachment_dao.h"
#include "storage/storage_interface/dao/attachment_download_task_dao.h"
#include "storage/storage_interface/dao/attachment_upload_task_dao.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_session_snapshot_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"
#include "storage/storage_impl/sqlite/sqlite_result_code.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

class EngineFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_file.isValid());
        openEngine();
    }

    void TearDown() override { closeEngine(); }

    // The storage the engine will run on; a fixture may put a decorator
    // around it (which then owns it).
    virtual Storage *decorateStorage(Storage *storage) { return storage; }

    void openEngine()
    {
        m_storage = decorateStorage(engine_test::openEngineTestStorage(databasePath()));
        m_engine = std::make_unique<engine_impl::EngineImpl>(m_storage, nullptr);
        m_events = std::make_unique<EngineEventRecorder>(m_engine.get());
    }

    void closeEngine()
    {
        m_events.reset();
        m_engine.reset();
        m_storage = nullptr;
        QCoreApplication::processEvents();
    }

    // Runs the event loop until the pass's writes are committed or lost.
    void waitUntilPassEnds() { ASSERT_TRUE(::waitUntilPassEnds(m_engine.get())); }

    // Closes and opens the file again: what the new engine reads was committed.
    void reopenEngine()
    {
        waitUntilPassEnds();
        closeEngine();
        openEngine();
    }

    QString databasePath() const { return m_file.path(); }

    // Runs SQL on the storage's own connection.
    void execSql(const QByteArray &sql)
    {
        SQLiteDatabase *database = SQLiteDatabaseRegistry::acquire(databasePath());
        ASSERT_FALSE(database->exec(sql).isError()) << sql.constData();
    }

    // From now on every statement of the kind ("INSERT", "UPDATE", "DELETE")
    // on the table fails for a row that meets the condition (over NEW for an
    // insert, OLD for a delete). A temporary trigger: it goes with the
    // connection and changes nothing in the file.
    void failOn(const QByteArray &kind, const QByteArray &table, const QByteArray &condition = "1")
    {
        execSql("CREATE TEMP TRIGGER forced_failure_" + QByteArray::number(++m_triggerCount) + " BEFORE " + kind
                + " ON " + table + " WHEN " + condition + " BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
    }

    void addUser(qint64 userId, bool isAdmin = false, const QString &emailAddress = QString())
    {
        UserProperties properties;
        if (!emailAddress.isEmpty()) {
            properties.setEmailAddress(emailAddress);
        }
        m_storage->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                       QStringLiteral("hash"), UserStatus::Active, isAdmin,
                                                       properties, 1000, 1000));
    }

    User storedUser(qint64 userId) { return m_storage->userDao()->findUserByUserId(userId); }

    void addRoom(qint64 roomId, RoomType roomType, const QList<qint64> &memberIds)
    {
        m_storage->roomDao()->insertOrReplaceRoom(
            Room(roomId, roomType, roomType == RoomType::Public ? QStringLiteral("room%1").arg(roomId) : QString(),
                 RoomProperties(), 1000, 1000));
        for (const qint64 userId : memberIds) {
            addMembership(userId, roomId);
        }
    }

    void addMembership(qint64 userId, qint64 roomId, bool isModerator = false)
    {
        UserToRoomRelationProperties properties;
        properties.setIsModerator(isModerator);
        m_storage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(userId, roomId, properties));
    }

    bool isMember(qint64 userId, qint64 roomId)
    {
        return !m_storage->userToRoomRelationDao()->findUserToRoomRelationByUserIdAndRoomId(userId, roomId).isNull();
    }

    void addMessage(qint64 textMessageId, qint64 userId, qint64 roomId, qint64 parentTextMessageId = 0,
                    qint64 createdUtcMillis = 1000)
    {
        m_storage->textMessageDao()->insertTextMessage(
            TextMessage(textMessageId, userId, roomId, parentTextMessageId, TextMessageType::Regular,
                        TextMarkupType::TextPlain, QStringLiteral("text %1").arg(textMessageId),
                        TextMessageProperties(), createdUtcMillis, createdUtcMillis));
    }

    bool hasMessage(qint64 textMessageId)
    {
        return !m_storage->textMessageDao()->findTextMessageByTextMessageId(textMessageId).isNull();
    }

    // The attachment of the message, with an upload and a download task.
    void addAttachmentWithTasks(qint64 attachmentId, qint64 textMessageId, qint64 roomId)
    {
        m_storage->attachmentDao()->insertAttachment(
            Attachment(attachmentId, textMessageId, roomId, AttachmentState::ReadyForDownloadFromServerToClient,
                       QStringLiteral("file%1.txt").arg(attachmentId), 10, QByteArray(), AttachmentProperties(),
                       1000, 1000));
        m_storage->attachmentUploadTaskDao()->insertOrReplaceTask(
            AttachmentUploadTask(attachmentId, QStringLiteral("/up/%1").arg(attachmentId),
                                 AttachmentUploadTaskState::Active));
        m_storage->attachmentDownloadTaskDao()->insertOrReplaceTask(
            AttachmentDownloadTask(attachmentId, QStringLiteral("/down/%1").arg(attachmentId),
                                   AttachmentDownloadTaskState::Active));
    }

    bool hasAttachment(qint64 attachmentId)
    {
        return !m_storage->attachmentDao()->findAttachmentByAttachmentId(attachmentId).isNull();
    }

    bool hasTasks(qint64 attachmentId)
    {
        return !m_storage->attachmentUploadTaskDao()->findTaskByAttachmentId(attachmentId).isNull()
            || !m_storage->attachmentDownloadTaskDao()
                    ->findTaskByAttachmentId(attachmentId)
                    .isNull();
    }

    // The names of the types delivered, in order.
    QStringList eventNames() const
    {
        QStringList names;
        for (const int type : m_events->types()) {
            names.append(EngineEventType(qint32(type)).name());
        }
        return names;
    }

    TempDatabaseFile m_file{QStringLiteral("engine.sqlite")};
    Storage *m_storage = nullptr;
    std::unique_ptr<engine_impl::EngineImpl> m_engine;
    std::unique_ptr<EngineEventRecorder> m_events;
    int m_triggerCount = 0;
};

