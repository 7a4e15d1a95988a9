#pragma once

#include "engine/user_session_snapshot_engine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// Works on the session snapshot DAO; keeps no state of its own and never
// emits its signal (there is no event for session snapshots).
class UserSessionSnapshotEngineImpl : public UserSessionSnapshotEngine
{
    Q_OBJECT

public:
    // engine is the facade, also the Qt parent; neither pointer is owned.
    UserSessionSnapshotEngineImpl(Storage *storage, Engine *engine);
    ~UserSessionSnapshotEngineImpl() override;

    QList<UserSessionSnapshot> takeAllUserSessionSnapshots() override;
    void replaceAllUserSessionSnapshots(const QList<UserSessionSnapshot> &userSessionSnapshots) override;
    void insertOrReplaceUserSessionSnapshot(const UserSessionSnapshot &userSessionSnapshot) override;
    void deleteUserSessionSnapshotByUserSessionId(const QByteArray &userSessionId) override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    Storage *m_storage;
    Engine *m_engine;
};

} // namespace engine_impl
