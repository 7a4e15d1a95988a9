#pragma once

#include <QtCore/QList>
#include <QtCore/QMultiMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The round-trip times of users' sessions: under each user id one list of
// times per session of that user.
class PingTimes
{
public:
    PingTimes() = default;

    // Adds one session's times under the user.
    void insert(qint64 userId, const QList<qint16> &pingTimes) { m_userIdToPingTimes.insert(userId, pingTimes); }

    const QMultiMap<qint64, QList<qint16>> &userIdToPingTimes() const { return m_userIdToPingTimes; }
    bool isEmpty() const { return m_userIdToPingTimes.isEmpty(); }

    // "PingTimes[7={10,20}, 9={5}]": one entry per list, users ascending.
    QString toString() const;

private:
    QMultiMap<qint64, QList<qint16>> m_userIdToPingTimes;
};
