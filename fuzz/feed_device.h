#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

#include <cstring>

// A read-only sequential device fed from memory, like a socket's read side:
// what is fed waits until it is read, and each feed announces itself.
class FeedDevice : public QIODevice
{
public:
    explicit FeedDevice(OpenMode mode = QIODevice::ReadOnly | QIODevice::Unbuffered) { open(mode); }

    void feed(const QByteArray &bytes)
    {
        m_pending += bytes;
        emit readyRead();
    }
    const QByteArray &pending() const { return m_pending; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }
    // Looks only at bytes fed since the last look, so a long line fed a
    // byte at a time costs linear time, not quadratic.
    bool canReadLine() const override
    {
        if (m_lineEnd < 0) {
            m_lineEnd = m_pending.indexOf('\n', m_scanned);
            m_scanned = m_lineEnd < 0 ? m_pending.size() : m_lineEnd;
        }
        return m_lineEnd >= 0 || QIODevice::canReadLine();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_pending.size());
        if (count <= 0)
            return 0; // a peek may ask for nothing, with no buffer
        std::memcpy(data, m_pending.constData(), size_t(count));
        m_pending.remove(0, count);
        m_scanned = qMax<qsizetype>(0, m_scanned - count);
        if (m_lineEnd >= count)
            m_lineEnd -= count;
        else
            m_lineEnd = -1;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    // At once up to the line end, not a byte per call as the base class does.
    qint64 readLineData(char *data, qint64 maxSize) override
    {
        const qsizetype end = m_pending.indexOf('\n');
        const qint64 lineSize = end < 0 ? m_pending.size() : end + 1;
        return readData(data, qMin(maxSize, lineSize));
    }

private:
    QByteArray m_pending;
    // The first line end in m_pending, -1 when none was found up to m_scanned.
    mutable qsizetype m_lineEnd = -1;
    mutable qsizetype m_scanned = 0;
};
