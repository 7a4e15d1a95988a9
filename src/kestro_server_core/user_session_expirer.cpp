/*
 * Tracks a session's last client access and deletes the session once its interval passes without
 * one. A single-shot timer does the deleting. The constructor arms the timer at once, and touch
 * restarts it with the full interval. restoreLastAccessedByClientUtcMillis shortens it to what
 * remains after a stored access.
 */
#include "kestro_server_core/user_session_expirer.h"

#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

#include <algorithm>

UserSessionExpirer::UserSessionExpirer(UserSession *userSession)
    : QObject(userSession)
    , m_userSession(userSession)
    , m_lastAccessedByClientUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_intervalMillis(UserSession::expiryIntervalInMillis(userSession->clientType(),
                                                           userSession->server()->settings()))
{
    // No time-out: m_timer stays null, so touch and restore only record the time.
    if (m_intervalMillis == -1) {
        return;
    }
    m_timer = new GreenTimer(this);
    m_timer->setInterval(m_intervalMillis);
    m_timer->setSingleShot(true);
    connect(m_timer, &GreenTimer::timeout, this, &UserSessionExpirer::onExpireTimeout);
    m_timer->start();
}

UserSessionExpirer::~UserSessionExpirer() = default;

void UserSessionExpirer::touch()
{
    m_lastAccessedByClientUtcMillis = QDateTime::currentMSecsSinceEpoch();
    if (m_timer) {
        // The interval is given each time: a restore may have armed a shorter one.
        m_timer->start(m_intervalMillis);
    }
}

void UserSessionExpirer::restoreLastAccessedByClientUtcMillis(qint64 lastAccessedByClientUtcMillis)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A stored time in the future (the clock went back) counts as now.
    m_lastAccessedByClientUtcMillis = std::min(lastAccessedByClientUtcMillis, now);
    if (m_timer) {
        // Example with a 60000 ms interval: an access 10000 ms ago restarts at 50000; one 90000 ms
        // ago gives -30000, clamped to 0, so it fires on the next pass.
        m_timer->start(std::max<qint64>(0, m_lastAccessedByClientUtcMillis + m_intervalMillis - now));
    }
}

void UserSessionExpirer::onExpireTimeout()
{
    qDebug() << "The" << m_userSession->clientType().name()
             << "client UserSession will be deleted because it has expired by timeout.";
    // deleteLater, since the caller is the session's own grandchild timer.
    m_userSession->deleteLater();
}
