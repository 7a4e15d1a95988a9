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
    bool canReadLine() const override { return m_pending.contains('\n') || QIODevice::canReadLine(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_pending.size());
        if (count <= 0)
            return 0; // a peek may ask for nothing, with no buffer
        std::memcpy(data, m_pending.constData(), size_t(count));
        m_pending.remove(0, count);
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pending;
};
