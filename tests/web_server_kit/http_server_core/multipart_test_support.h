#pragma once

// In-memory devices and a private temporary directory for driving the
// multipart body reader without a network.

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <cstring>

namespace multipart_test {

// A read-only sequential device fed from memory, like a socket's read side:
// feed() appends bytes and emits readyRead at once.
class FeedDevice : public QIODevice
{
public:
    FeedDevice() { open(QIODevice::ReadOnly); }

    void feed(const QByteArray &bytes)
    {
        m_pending += bytes;
        emit readyRead();
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }
    bool canReadLine() const override { return m_pending.contains('\n') || QIODevice::canReadLine(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_pending.size());
        if (count <= 0)
            return 0;
        std::memcpy(data, m_pending.constData(), size_t(count));
        m_pending.remove(0, count);
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

// A sequential device holding head, then fillerSize bytes 'a' made on the fly,
// then tail: large bodies without holding them in memory.
class GeneratedDevice : public QIODevice
{
public:
    GeneratedDevice(const QByteArray &head, qint64 fillerSize, const QByteArray &tail)
        : m_head(head)
        , m_fillerSize(fillerSize)
        , m_tail(tail)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 total() const { return m_head.size() + m_fillerSize + m_tail.size(); }
    qint64 produced() const { return m_position; }
    qint64 bytesAvailable() const override { return total() - m_position + QIODevice::bytesAvailable(); }
    bool canReadLine() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 count = 0;
        while (count < maxSize && m_position < total()) {
            const qint64 fillerEnd = m_head.size() + m_fillerSize;
            qint64 chunk = 0;
            if (m_position < m_head.size()) {
                chunk = qMin(maxSize - count, m_head.size() - m_position);
                std::memcpy(data + count, m_head.constData() + m_position, size_t(chunk));
            } else if (m_position < fillerEnd) {
                chunk = qMin(maxSize - count, fillerEnd - m_position);
                std::memset(data + count, 'a', size_t(chunk));
            } else {
                chunk = qMin(maxSize - count, total() - m_position);
                std::memcpy(data + count, m_tail.constData() + (m_position - fillerEnd), size_t(chunk));
            }
            count += chunk;
            m_position += chunk;
        }
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_fillerSize;
    QByteArray m_tail;
    qint64 m_position = 0;
};

// Points TMPDIR at a fresh directory for its lifetime, so that a test can see
// every temporary file the kit makes.
class PrivateTempDir
{
public:
    PrivateTempDir()
        : m_previous(qgetenv("TMPDIR"))
        , m_hadPrevious(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~PrivateTempDir()
    {
        if (m_hadPrevious)
            qputenv("TMPDIR", m_previous);
        else
            qunsetenv("TMPDIR");
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // The files in the directory, and the files opened there that have no
    // name (or no longer have one) but still hold disk space, as
    // "open: <target>".
    QStringList files() const
    {
        QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const QString prefix = QDir(m_dir.path()).canonicalPath() + QLatin1Char('/');
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString &descriptor : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            const QString target = QFileInfo(descriptors.filePath(descriptor)).symLinkTarget();
            if (target.startsWith(prefix) && target.endsWith(QStringLiteral(" (deleted)")))
                files.append(QStringLiteral("open: ") + target);
        }
        return files;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace multipart_test
