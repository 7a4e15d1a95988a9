#pragma once

// The complete engine facade over the SQLite storage in a temporary folder,
// a recorder of what its listeners receive, and shortcuts that store rows
// directly (without events) to set a scene.

#include "engine/src/engine.h"
#include "engine/src/events/engine_event.h"
#include "engine/src/impl/engine_impl.h"
#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/attachment/attachment_download_task.h"
#include "persistent_data_entities/src/attachment/attachment_upload_task.h"
#include "persistent_data_entities/src/room/room.h"
#include "persistent_data_entities/src/room/user_to_room_relation.h"
#include "persistent_data_entities/src/session/user_session_snapshot.h"
#include "persistent_data_entities/src/text_message/text_message.h"
#include "persistent_data_entities/src/user/user.h"
#include "storage/storage_impl/src/dao/attachment_dao.h"
#include "storage/storage_impl/src/dao/attachment_download_task_dao.h"
#include "storage/storage_impl/src/dao/attachment_upload_task_dao.h"
#include "storage/storage_impl/src/dao/room_dao.h"
#include "storage/storage_impl/src/dao/text_message_dao.h"
#include "storage/storage_impl/src/dao/user_dao.h"
#include "storage/storage_impl/src/dao/user_session_snapshot_dao.h"
#include "storage/storage_impl/src/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/src/sqlite/sqlite_database.h"
#include "storage/storage_impl/src/sqlite/sqlite_database_registry.h"
#include "storage/storage_impl/src/sqlite/sqlite_result_code.h"
#include "engine_test_storage.h"
#include "storage/storage_impl/src/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>


namespace engine_impl_test {

// What the facade's listeners saw, in delivery order: each event's text form
// (which carries the payload of most event classes).
class EventLog
{
public:
    explicit EventLog(Engine *engine)
    {
        m_connection = QObject::connect(engine, &Engine::engineEvent, [this](const EngineEvent &event) {
            m_texts.append(event.toString());
            m_types.append(event.type().toInt());
            if (m_onEvent) {
                m_onEvent(event);
            }
        });
    }
    ~EventLog() { QObject::disconnect(m_connection); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    const QStringList &texts() const { return m_texts; }
    const QList<int> &types() const { return m_types; }
    // Also called for each event, after it has been recorded.
    void setOnEvent(std::function<void(const EngineEvent &)> onEvent) { m_onEvent = std::move(onEvent); }
    void clear()
    {
        m_texts.clear();
        m_types.clear();
    }

private:
    QMetaObject::Connection m_connection;
    QStringList m_texts;
    QList<int> m_types;
    std::function<void(const EngineEvent &)> m_onEvent;
};

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMillis = 10000)
{
    QDeadlineTimer deadline(timeoutMillis);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the event loop for a while, so that the pass's commit and any due
// timers run.
inline void runEventLoop(int millis)
{
    waitFor([] { return false; }, millis);
}

class FullEngineFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        openEngine();
    }

    void TearDown() override { closeEngine(); }

    void openEngine()
    {
        m_storage = engine_test::openEngineTestStorage(databasePath());
        m_engine = std::make_unique<engine_impl::EngineImpl>(m_storage, nullptr);
        m_events = std::make_unique<EventLog>(m_engine.get());
    }

    void closeEngine()
    {
        m_events.reset();
        m_engine.reset();
        m_storage = nullptr;
        QCoreApplication::processEvents();
    }

    // Closes and opens the file again: what the new engine reads was committed.
    void reopenEngine()
    {
        runEventLoop(30);
        closeEngine();
        openEngine();
    }

    QString databasePath() const { return m_dir.filePath(QStringLiteral("engine.sqlite")); }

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

    QTemporaryDir m_dir;
    Storage *m_storage = nullptr;
    std::unique_ptr<engine_impl::EngineImpl> m_engine;
    std::unique_ptr<EventLog> m_events;
    int m_triggerCount = 0;
};

} // namespace engine_impl_test
