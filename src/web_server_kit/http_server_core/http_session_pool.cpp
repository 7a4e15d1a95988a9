/*
 * Keeps sessions by id, owning them as their QObject parent, and deletes expired ones whenever the
 * timer started in the constructor fires service. A session destroyed elsewhere removes itself
 * through its destruction signal.
 */
#include "web_server_kit/http_server_core/http_session_pool.h"

#include "web_server_kit/http_server_core/http_session.h"

#include <QtCore/QDateTime>

HttpSessionPool::HttpSessionPool(QObject *parent)
    : QObject(parent)
{
    connect(&m_serviceTimer, &QTimer::timeout, this, &HttpSessionPool::service);
    m_serviceTimer.start(kServiceIntervalMs);
}

void HttpSessionPool::addSession(HttpSession *session)
{
    session->setParent(this);
    m_sessions.insert(session->id(), session);
    connect(session, &HttpSession::isAboutToBeDestroyed, this, &HttpSessionPool::onHttpSessionIsAboutToBeDestroyed);
}

void HttpSessionPool::service()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        HttpSession *session = it.value();
        // A session made at 0 survives the check at exactly 1800000 and goes at the next one.
        if (session->lastAccessTime() + kSessionLifetimeMs < now) {
            // Erased before delete, so the destruction signal finds no entry and the iterator
            // stays valid.
            it = m_sessions.erase(it);
            delete session;
        } else {
            ++it;
        }
    }
}

void HttpSessionPool::onHttpSessionIsAboutToBeDestroyed(HttpSession *session)
{
    const auto it = m_sessions.find(session->id());
    // The pointer check leaves a newer session with the same id in place.
    if (it != m_sessions.end() && it.value() == session)
        m_sessions.erase(it);
}
