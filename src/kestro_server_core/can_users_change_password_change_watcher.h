#pragma once

#include <QtCore/QObject>

class EngineEvent;
class KestroServer;

// When the server-wide basic permission to change one's password is
// withdrawn (changed to Denied), clears the forced-password-change flag of
// every user that has it, each with a fresh last-modified time. Granting it
// again, and a user's personal override, change nothing.
//
// Connected after the engine-event fan-out; main thread only.
class CanUsersChangePasswordChangeWatcher : public QObject
{
public:
    explicit CanUsersChangePasswordChangeWatcher(KestroServer *server);

    void onEngineEvent(const EngineEvent &event);

private:
    KestroServer *m_server;
};
