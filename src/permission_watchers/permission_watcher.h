#pragma once

#include "permission_watchers/permission.h"

#include <QtCore/QObject>

class Engine;
class EngineEvent;
class User;

// The decision whether one user (the requester) may do one thing to one
// subject (a room, a text message, another user ...). Each action has its
// subclass; the subclass takes its subject first in its constructor, then the
// requester, the engine and the parent, and decides as the last step of its
// constructor, so that permission() is valid as soon as the watcher exists.
//
// While it lives, a watcher decides again on every change that the engine
// announces, and when the engine reports its latest writes lost, and emits
// changed() when the answer (or only its reason) changes.
// A decision fails in no other way than a StorageException of the storage,
// which passes through: a missing requester, subject or permission is a
// denial, and its reason is the only report to the client.
//
// Main thread only, the thread of the engine; the engine must outlive the
// watcher. Usually a watcher is a local object that lives for one check:
//     const Permission permission = ReadRoomContentPermissionWatcher(roomId, userId, engine, nullptr).permission();
class PermissionWatcher : public QObject
{
    Q_OBJECT

public:
    // Connects to the engine's changes; does not decide (the subclass does).
    PermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent);
    ~PermissionWatcher() override;

    // A new watcher of the same class, requester, engine and subject under the
    // parent, already decided.
    virtual PermissionWatcher *clone(QObject *parent) const = 0;
    // The answer from the engine's present data; m_permission is not touched.
    // The base version only guards against a missing override: it logs and denies.
    virtual Permission determinePermission() const;
    // Decides again (update) on every engine change.
    virtual void onEngineEvent(const EngineEvent &event);

    // The last decided answer.
    Permission permission() const;
    // Decides again and emits changed() when the answer differs from the last one.
    void update();

    // Whether the requester is a moderator of the room. A requester who is no
    // member gets false, and the missing membership is logged at critical level.
    bool isRoomModerator(qint64 roomId) const;
    // Whether the requester exists, is an administrator and is Active. A
    // missing requester is no administrator; nothing is logged.
    bool isRequesterAdmin() const;
    // Not null, an administrator, and Active.
    static bool isActiveAdmin(const User &user);

signals:
    void changed();

protected:
    qint64 m_requesterUserId;
    Engine *m_engine;

private:
    Permission m_permission;
};
