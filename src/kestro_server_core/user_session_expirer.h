#pragma once

#include <QtCore/QObject>
#include <QtCore/QtGlobal>

class GreenTimer;
class UserSession;

// Ends a session whose client has been silent for its client type's time-out
// (UserSession::expiryIntervalInMillis): a Web session after the last web
// request, an Android or iOS session after the last message on any of its
// connections. Sessions of other client types never expire by time and get
// no timer. The session's child; main thread only.
class UserSessionExpirer : public QObject
{
public:
    // Records now as the last access and starts the timer when the client
    // type has a time-out.
    explicit UserSessionExpirer(UserSession *userSession);
    ~UserSessionExpirer() override;

    // The client used the session now: records the time and restarts the
    // timer with its full interval.
    void touch();
    qint64 lastAccessedByClientUtcMillis() const { return m_lastAccessedByClientUtcMillis; }
    // For a session brought back from its stored form: takes the stored last
    // access and lets the timer run out at that time plus the interval (at
    // once when that time has passed), so that a restart gives no session a
    // new life.
    void restoreLastAccessedByClientUtcMillis(qint64 lastAccessedByClientUtcMillis);

    // The timer's slot: logs and deleteLater()s the session.
    void onExpireTimeout();

private:
    UserSession *m_userSession;
    qint64 m_lastAccessedByClientUtcMillis;
    // -1 for a client type that never expires.
    qint64 m_intervalMillis;
    // Single-shot; null when the session never expires.
    GreenTimer *m_timer = nullptr;
};
