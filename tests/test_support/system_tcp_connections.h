#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>

namespace test_support {

// The IPv4 TCP connections of this local port for which the system still
// holds bytes to send or bytes not acknowledged, those a process let go of
// included (from /proc/net/tcp: the fourth column is the state, 0A for
// listening, the fifth the send and receive queues); -1 when the table cannot
// be read.
inline int connectionsWithUnsentBytes(quint16 localPort)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) {
        return -1;
    }
    int count = 0;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines.mid(1)) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() > 4 && columns[1].split(':').value(1).toUShort(nullptr, 16) == localPort
            && columns[3] != "0A" && columns[4].split(':').value(0).toULongLong(nullptr, 16) > 0) {
            ++count;
        }
    }
    return count;
}

} // namespace test_support
