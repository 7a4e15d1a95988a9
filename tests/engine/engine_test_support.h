#pragma once

// A facade over the engines built so far, running on the SQLite storage over
// a temporary file, and a recorder of the events it relays.

#include "engine/src/engine.h"
#include "engine/src/impl/local_data_item_engine_impl.h"
#include "engine/src/impl/server_property_engine_impl.h"
#include "engine/src/impl/user_picture_engine_impl.h"
#include "engine/src/impl/user_session_snapshot_engine_impl.h"
#include "engine/src/user_engine.h"
#include "persistent_data_entities/src/user/user.h"
#include "persistent_data_entities/src/user/user_set.h"
#include "storage/storage_impl/src/dao/user_dao.h"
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

#include <memory>
#include <ostream>


namespace engine_test {

// Answers the user lookups from the user DAO, which is all that the engines
// under test ask of the user engine. Changes are not its business here.
class StorageUserEngine : public UserEngine
{
public:
    StorageUserEngine(Storage *storage, QObject *parent)
        : UserEngine(parent)
        , m_storage(storage)
    {
    }

    qint64 nextUserId() override { return m_storage->userDao()->nextUserId(); }
    void createUser(const User &) override { ADD_FAILURE() << "not expected"; }
    void updateUser(const User &) override { ADD_FAILURE() << "not expected"; }
    void deleteUser(qint64) override { ADD_FAILURE() << "not expected"; }
    UserSet selectAllUsers() override { return m_storage->userDao()->selectAllUsers(); }
    User findUserByUserId(qint64 userId) override
    {
        ++m_findUserByUserIdCount;
        return m_storage->userDao()->findUserByUserId(userId);
    }
    User findUserByUserName(const QString &userName) override
    {
        return m_storage->userDao()->findUserByUserName(userName);
    }
    User findUserByEmailAddress(const QString &) override { return User(); }
    UserSet selectUsersByUserIds(const FlatSet<qint64> &userIds) override
    {
        return selectAllUsers().usersByUserIds(userIds);
    }
    UserSet selectUsersByRoomId(qint64) override { return UserSet(); }
    FlatSet<qint64> userIdsByRoomId(qint64) override { return FlatSet<qint64>(); }
    FlatSet<qint64> usersToNotifyAboutUser(qint64) override { return FlatSet<qint64>(); }

    int findUserByUserIdCount() const { return m_findUserByUserIdCount; }

private:
    Storage *m_storage;
    int m_findUserByUserIdCount = 0;
};

// The facade over the storage; owns the storage like the real one and relays
// every engine's events through Engine::engineEvent. Getters of engines that
// are not part of this facade return null.
class TestEngine : public Engine
{
public:
    explicit TestEngine(Storage *storage)
        : Engine(nullptr)
        , m_storage(storage)
    {
        m_storage->setParent(this);
        m_userEngine = new StorageUserEngine(storage, this);
        m_userPictureEngine = relay(new engine_impl::UserPictureEngineImpl(storage, this));
        m_localDataItemEngine = relay(new engine_impl::LocalDataItemEngineImpl(storage, this));
        m_serverPropertyEngine = relay(new engine_impl::ServerPropertyEngineImpl(storage, this));
        m_userSessionSnapshotEngine = relay(new engine_impl::UserSessionSnapshotEngineImpl(storage, this));
    }

    UserEngine *userEngine() override { return m_userEngine; }
    UserPictureEngine *userPictureEngine() override { return m_userPictureEngine; }
    RoomEngine *roomEngine() override { return nullptr; }
    UserToRoomRelationEngine *userToRoomRelationEngine() override { return nullptr; }
    TextMessageEngine *textMessageEngine() override { return nullptr; }
    AttachmentEngine *attachmentEngine() override { return nullptr; }
    AttachmentUploadTaskEngine *attachmentUploadTaskEngine() override { return nullptr; }
    AttachmentDownloadTaskEngine *attachmentDownloadTaskEngine() override { return nullptr; }
    LocalDataItemEngine *localDataItemEngine() override { return m_localDataItemEngine; }
    const QString &databaseFilePathName() const override { return m_storage->databaseFilePathName(); }
    ServerPropertyEngine *serverPropertyEngine() override { return m_serverPropertyEngine; }
    UserSessionSnapshotEngine *userSessionSnapshotEngine() override { return m_userSessionSnapshotEngine; }
    bool hasUncommittedWrites() const override { return m_storage->hasUncommittedWrites(); }

    StorageUserEngine *storageUserEngine() { return m_userEngine; }

private:
    template<typename T>
    T *relay(T *engine)
    {
        connect(engine, &T::engineEvent, this, &Engine::engineEvent);
        return engine;
    }

    Storage *m_storage;
    StorageUserEngine *m_userEngine;
    engine_impl::UserPictureEngineImpl *m_userPictureEngine;
    engine_impl::LocalDataItemEngineImpl *m_localDataItemEngine;
    engine_impl::ServerPropertyEngineImpl *m_serverPropertyEngine;
    engine_impl::UserSessionSnapshotEngineImpl *m_userSessionSnapshotEngine;
};

// What a listener saw of one event; events live only during their delivery.
struct RecordedEvent
{
    EngineEventType type;
    QString text;
};

class EventRecorder
{
public:
    explicit EventRecorder(Engine *engine)
    {
        m_connection = QObject::connect(engine, &Engine::engineEvent, [this](const EngineEvent &event) {
            m_events.append(RecordedEvent{event.type(), event.toString()});
        });
    }
    ~EventRecorder() { QObject::disconnect(m_connection); }
    EventRecorder(const EventRecorder &) = delete;
    EventRecorder &operator=(const EventRecorder &) = delete;

    const QList<RecordedEvent> &events() const { return m_events; }
    QStringList texts() const
    {
        QStringList texts;
        for (const RecordedEvent &event : m_events)
            texts.append(event.text);
        return texts;
    }
    void clear() { m_events.clear(); }

private:
    QMetaObject::Connection m_connection;
    QList<RecordedEvent> m_events;
};

// A fresh database file per test, the engine facade over it, and a user.
class EngineFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_storage = openEngineTestStorage(m_dir.filePath(QStringLiteral("engine.sqlite")));
        m_engine = std::make_unique<TestEngine>(m_storage);
    }

    void TearDown() override
    {
        m_engine.reset();
        // Let pending commits and deferred deletions run before the file goes.
        QCoreApplication::processEvents();
    }

    // Stores a user with that id directly, as the user engine would.
    void insertUser(qint64 userId)
    {
        m_storage->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId), QString(),
                                                       UserStatus::Active, false, UserProperties(), 1000, 1000));
    }

    // Runs SQL on the storage's own connection, inside the pass's
    // transaction: the way to plant a trigger that makes a statement fail.
    void execSql(const char *sql)
    {
        SQLiteDatabase *database = SQLiteDatabaseRegistry::acquire(m_storage->databaseFilePathName());
        ASSERT_FALSE(database->exec(QByteArray(sql)).isError()) << sql;
    }

    QTemporaryDir m_dir;
    Storage *m_storage = nullptr;
    std::unique_ptr<TestEngine> m_engine;
};

} // namespace engine_test
