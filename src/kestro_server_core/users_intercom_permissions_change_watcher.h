#pragma once

#include <QtCore/QObject>

class EngineEvent;
class KestroServer;
class UserSession;

// Keeps the intercom summaries of the live sessions within the intercom
// permissions: when a membership is created, changed or removed, a room is
// deleted, or the intercom part of the basic room permissions changes, the
// sessions concerned keep only the rooms where their user may still listen,
// talk, watch or stream. A session whose summary already fits is not written.
//
// Connected after the engine-event fan-out, so it runs after it for the same
// event. Main thread only.
class UsersIntercomPermissionsChangeWatcher : public QObject
{
public:
    explicit UsersIntercomPermissionsChangeWatcher(KestroServer *server);

    void onEngineEvent(const EngineEvent &event);

private:
    void refilter(const QList<UserSession *> &userSessions);

    KestroServer *m_server;
};
