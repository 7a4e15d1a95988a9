#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// What the system holds of a connected TCP socket's sending side: the bytes
// given to it that the peer has not acknowledged yet, and how many the peer
// has acknowledged since the connection began. A peer whose receive window
// stays shut acknowledges nothing, however long its bytes wait; one that
// reads, even slowly, moves the count on.
class TcpSendProgress
{
public:
    TcpSendProgress() = default;
    TcpSendProgress(qint64 waitingBytes, quint64 acknowledgedBytes);

    // Null when the descriptor is not a connected TCP socket, or the system
    // does not tell.
    static TcpSendProgress read(qintptr descriptor);

    bool isNull() const { return m_isNull; }
    qint64 waitingBytes() const { return m_waitingBytes; }
    quint64 acknowledgedBytes() const { return m_acknowledgedBytes; }
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_waitingBytes = 0;
    quint64 m_acknowledgedBytes = 0;
};
