#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The rooms whose members are the peers of one intercom direction.
class IntercomPeers
{
public:
    IntercomPeers() = default;
    explicit IntercomPeers(const QList<qint64> &roomIds);

    const QList<qint64> &roomIds() const { return m_roomIds; }

    QString toString() const;

    // Same rooms in the same order.
    friend bool operator==(const IntercomPeers &a, const IntercomPeers &b) = default;

private:
    QList<qint64> m_roomIds;
};
