#pragma once

#include "persistent_data_entities/session/user_session_snapshot.h"

#include <QtCore/QObject>

class GreenTimer;
class KestroServer;
class UserSession;

// Lets the sessions that outlive their connections (Android and iOS sessions
// with a client device token, Web sessions) also outlive a restart: keeps a
// snapshot of each in the database, rewrites them all every 60 s, and on the
// first event-loop turn after construction brings back the sessions whose
// snapshots have not expired. Desktop sessions are never stored.
//
// A session that ends while the server runs loses its snapshot; sessions
// destroyed at shut-down reach nobody, so theirs stay. Main thread only.
class UserSessionPreserver : public QObject
{
public:
    // The server is the parent; its session pool must exist.
    explicit UserSessionPreserver(KestroServer *server);
    ~UserSessionPreserver() override;

    // Takes every stored snapshot (the table is left empty) and recreates the
    // sessions of those that have not expired, keeping their last access.
    void restoreUserSessionsFromSnapshots();
    // True when last access + the client type's time-out lies before now, and
    // for a client type without a time-out (logged at critical level).
    bool isUserSessionSnapshotExpired(const UserSessionSnapshot &userSessionSnapshot) const;
    // Writes the session's snapshot when the session qualifies.
    void saveUserSessionSnapshot(UserSession *userSession);
    // Replaces the whole table by the snapshots of the qualifying sessions.
    void saveAllUserSessionSnapshots();
    void deleteUserSessionSnapshot(UserSession *userSession);
    UserSessionSnapshot makeUserSessionSnapshot(UserSession *userSession) const;

    // Android and iOS with a client device token, and Web; never a session
    // whose sign-in was revoked or that has ended.
    static bool isPreservable(const UserSession *userSession);

private:
    KestroServer *m_server;
    GreenTimer *m_saveTimer;
};
