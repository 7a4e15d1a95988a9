#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

class HttpSession;

// Sessions by id. Every minute sessions created more than 30 minutes ago are
// removed and deleted. The server keeps one pool; nothing fills it yet.
class HttpSessionPool : public QObject
{
    Q_OBJECT

public:
    static constexpr int kServiceIntervalMs = 60000;
    static constexpr qint64 kSessionLifetimeMs = 1800000;

    explicit HttpSessionPool(QObject *parent = nullptr);

    // Takes the session over; it leaves the pool when it is destroyed.
    void addSession(HttpSession *session);
    HttpSession *session(const QString &id) const { return m_sessions.value(id); }
    qsizetype size() const { return m_sessions.size(); }

public slots:
    void service();
    void onHttpSessionIsAboutToBeDestroyed(HttpSession *session);

private:
    QHash<QString, HttpSession *> m_sessions;
    QTimer m_serviceTimer;
};
