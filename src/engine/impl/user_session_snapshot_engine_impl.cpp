#include "engine/impl/user_session_snapshot_engine_impl.h"

#include "engine/engine.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_session_snapshot_dao.h"
#include "storage/storage_interface/storage.h"
#include "storage/storage_interface/storage_savepoint.h"

namespace engine_impl {

UserSessionSnapshotEngineImpl::UserSessionSnapshotEngineImpl(Storage *storage, Engine *engine)
    : UserSessionSnapshotEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

UserSessionSnapshotEngineImpl::~UserSessionSnapshotEngineImpl() = default;

QList<UserSessionSnapshot> UserSessionSnapshotEngineImpl::takeAllUserSessionSnapshots()
{
    UserSessionSnapshotDao *dao = m_storage->userSessionSnapshotDao();
    const QList<UserSessionSnapshot> snapshots = dao->allUserSessionSnapshots();
    dao->deleteAllUserSessionSnapshots();
    return snapshots;
}

void UserSessionSnapshotEngineImpl::replaceAllUserSessionSnapshots(
    const QList<UserSessionSnapshot> &userSessionSnapshots)
{
    UserSessionSnapshotDao *dao = m_storage->userSessionSnapshotDao();
    // All or nothing: should an insert fail (two snapshots with one session
    // id, say), the snapshots stored before the call must not be lost with
    // the exception.
    StorageSavepoint savepoint(m_storage);
    dao->deleteAllUserSessionSnapshots();
    // No user is created or deleted during the loop, so one read serves all.
    const FlatSet<qint64> userIds = m_storage->userDao()->selectAllUsers().userIds();
    for (const UserSessionSnapshot &snapshot : userSessionSnapshots) {
        if (userIds.contains(snapshot.userId())) {
            dao->insertUserSessionSnapshot(snapshot);
        }
    }
    savepoint.release();
}

void UserSessionSnapshotEngineImpl::insertOrReplaceUserSessionSnapshot(const UserSessionSnapshot &userSessionSnapshot)
{
    UserSessionSnapshotDao *dao = m_storage->userSessionSnapshotDao();
    // The old snapshot goes even when the new one is dropped: a session of a
    // deleted user must not come back after a restart.
    dao->deleteUserSessionSnapshotByUserSessionId(userSessionSnapshot.userSessionId());
    if (!m_storage->userDao()->findUserByUserId(userSessionSnapshot.userId()).isNull()) {
        dao->insertUserSessionSnapshot(userSessionSnapshot);
    }
}

void UserSessionSnapshotEngineImpl::deleteUserSessionSnapshotByUserSessionId(const QByteArray &userSessionId)
{
    m_storage->userSessionSnapshotDao()->deleteUserSessionSnapshotByUserSessionId(userSessionId);
}

} // namespace engine_impl
