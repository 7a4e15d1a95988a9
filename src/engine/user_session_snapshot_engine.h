#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

class UserSessionSnapshot;

// The saved form of the user sessions, one snapshot per session id, so that
// sessions survive a restart. Snapshots of users that no longer exist are
// kept out. Emits no events and logs nothing. Reached through
// Engine::userSessionSnapshotEngine. Main thread only.
class UserSessionSnapshotEngine : public QObject
{
public:
    explicit UserSessionSnapshotEngine(QObject *parent);
    ~UserSessionSnapshotEngine() override;

    // Every stored snapshot, in the order they were stored; the table is
    // left empty.
    virtual QList<UserSessionSnapshot> takeAllUserSessionSnapshots() = 0;
    // Replaces all stored snapshots by those of the list whose user exists.
    virtual void replaceAllUserSessionSnapshots(const QList<UserSessionSnapshot> &userSessionSnapshots) = 0;
    // Deletes the stored snapshot of the session, then stores the new one
    // when its user exists.
    virtual void insertOrReplaceUserSessionSnapshot(const UserSessionSnapshot &userSessionSnapshot) = 0;
    virtual void deleteUserSessionSnapshotByUserSessionId(const QByteArray &userSessionId) = 0;
};
