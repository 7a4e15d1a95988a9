#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// One page of a room's id-to-last-modified map: the ids of its first and last
// entry and the SHA-1 digest (20 raw bytes) over its entries.
class EntityPage
{
public:
    EntityPage() = default;
    EntityPage(qint64 firstEntityId, qint64 lastEntityId, const QByteArray &checksum);

    qint64 firstEntityId() const { return m_firstEntityId; }
    qint64 lastEntityId() const { return m_lastEntityId; }
    const QByteArray &checksum() const { return m_checksum; }

private:
    qint64 m_firstEntityId = 0;
    qint64 m_lastEntityId = 0;
    QByteArray m_checksum;
};
