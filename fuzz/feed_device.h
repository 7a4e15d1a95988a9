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

    void feed(const QByteArray &bytes) { feed(bytes.constData(), bytes.size()); }
    void feed(const char *bytes, qsizetype size)
    {
        // Read bytes are dropped here, not on every read: reading a long
        // input a line at a time would move the rest each time.
        if (m_start > 0) {
            m_pending.remove(0, m_start);
            m_scanned -= m_start;
            if (m_lineEnd >= 0)
                m_lineEnd -= m_start;
            m_start = 0;
        }
        m_pending.append(bytes, size);
        emit readyRead();
    }
    QByteArray pending() const { return m_pending.mid(m_start); }
    // Drops every unread byte, those the base class holds after a peek
    // included, so that one device serves input after input: a new device
    // would allocate its base class's read buffer again each time.
    void clear()
    {
        m_pending.clear();
        m_start = 0;
        m_lineEnd = -1;
        m_scanned = 0;
        char sink[4096];
        while (QIODevice::bytesAvailable() > 0 && read(sink, sizeof(sink)) > 0) {
        }
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return unread() + QIODevice::bytesAvailable(); }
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
        const qint64 count = qMin<qint64>(maxSize, unread());
        if (count <= 0)
            return 0; // a peek may ask for nothing, with no buffer
        std::memcpy(data, m_pending.constData() + m_start, size_t(count));
        m_start += count;
        m_scanned = qMax(m_scanned, m_start);
        if (m_lineEnd < m_start)
            m_lineEnd = -1;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    // At once up to the line end, not a byte per call as the base class does.
    qint64 readLineData(char *data, qint64 maxSize) override
    {
        const qsizetype end = m_pending.indexOf('\n', m_start);
        const qint64 lineSize = end < 0 ? unread() : end + 1 - m_start;
        return readData(data, qMin(maxSize, lineSize));
    }

private:
    qint64 unread() const { return m_pending.size() - m_start; }

    // Bytes fed; those before m_start are read.
    QByteArray m_pending;
    qsizetype m_start = 0;
    // The first unread line end in m_pending, -1 when none was found up to m_scanned.
    mutable qsizetype m_lineEnd = -1;
    mutable qsizetype m_scanned = 0;
};
