#pragma once

#include <QtCore/QtGlobal>

class Engine;

// What a user could still get in with after its password changed, besides its
// live sessions (the server ends those itself): the sessions kept in the
// database for a restart, and its web API access token. A password change
// revokes both, whichever way it is made. Main thread only.
class UserSignInRevoker
{
public:
    // Deletes the stored session snapshots of the user; returns how many.
    static int deleteStoredUserSessions(Engine *engine, qint64 userId);
    // Drops the user's web API access token; true when it had one.
    static bool revokeWebApiAccessToken(Engine *engine, qint64 userId);
};
