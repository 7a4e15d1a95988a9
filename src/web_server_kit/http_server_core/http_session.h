#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// A server-side HTTP session: an id of 40 lower-case hexadecimal characters
// (20 random bytes) and the time it was created, which nothing refreshes.
class HttpSession : public QObject
{
    Q_OBJECT

public:
    explicit HttpSession(QObject *parent = nullptr);
    ~HttpSession() override;

    const QString &id() const { return m_id; }
    // UTC milliseconds since the epoch.
    qint64 lastAccessTime() const { return m_lastAccessTime; }

signals:
    void isAboutToBeDestroyed(HttpSession *session);

private:
    QString m_id;
    qint64 m_lastAccessTime;
};
