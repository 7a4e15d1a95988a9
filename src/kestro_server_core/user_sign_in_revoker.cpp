/*
 * Removes the stored ways a user could sign in again without a live session: its session snapshots
 * and its web API access token. Each is done by reading the stored whole, filtering the user out
 * and writing the rest back.
 */
#include "kestro_server_core/user_sign_in_revoker.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_session_snapshot_engine.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "persistent_data_entities/session/user_session_snapshot.h"

#include <QtCore/QList>

int UserSignInRevoker::deleteStoredUserSessions(Engine *engine, qint64 userId)
{
    UserSessionSnapshotEngine *snapshotEngine = engine->userSessionSnapshotEngine();
    const QList<UserSessionSnapshot> snapshots = snapshotEngine->takeAllUserSessionSnapshots();
    QList<UserSessionSnapshot> kept;
    kept.reserve(snapshots.size());
    for (const UserSessionSnapshot &snapshot : snapshots) {
        if (snapshot.userId() != userId) {
            kept.append(snapshot);
        }
    }
    // The table was emptied by the take: the others go back.
    snapshotEngine->replaceAllUserSessionSnapshots(kept);
    // Example: with six snapshots, two of them this user's, four are written back and 2 is
    // returned; with none of the user's, all go back and 0 is returned.
    return int(snapshots.size() - kept.size());
}

bool UserSignInRevoker::revokeWebApiAccessToken(Engine *engine, qint64 userId)
{
    ServerPropertyEngine *propertyEngine = engine->serverPropertyEngine();
    const WebApiAccessTokens tokens = propertyEngine->webApiAccessTokens();
    // Without a token, nothing is written.
    if (!tokens.userIdToTokenMap().contains(userId)) {
        return false;
    }
    WebApiAccessTokens kept;
    for (auto it = tokens.userIdToTokenMap().cbegin(); it != tokens.userIdToTokenMap().cend(); ++it) {
        if (it.key() != userId) {
            kept.insert(it.value());
        }
    }
    propertyEngine->setWebApiAccessTokens(kept);
    return true;
}
