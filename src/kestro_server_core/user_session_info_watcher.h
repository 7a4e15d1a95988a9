#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QtGlobal>

class KestroServer;

// Keeps every client informed about the user's other sessions: sends
// UserSessionCreatedEvent, UserSessionInfoUpdatedEvent (on a binding and when
// the last connection goes) and UserSessionDeletedEvent to the newest
// connection of each session of the same user. Each reaction is queued (a
// zero-delay timer bound to the watcher) so that it sees the finished change.
// Main thread only.
class UserSessionInfoWatcher : public QObject
{
public:
    // The server is the parent; its session and connection pools must exist.
    explicit UserSessionInfoWatcher(KestroServer *server);
    ~UserSessionInfoWatcher() override;

    // Nothing when the session has gone meanwhile.
    void sendUserSessionCreatedEvent(const QByteArray &userSessionId);
    // Nothing when the session has gone meanwhile.
    void sendUserSessionInfoUpdatedEvent(const QByteArray &userSessionId);
    void sendUserSessionDeletedEvent(qint64 userId, const QByteArray &userSessionIdHash);

private:
    KestroServer *m_server;
};
