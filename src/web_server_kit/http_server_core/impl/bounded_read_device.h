#pragma once

#include <QtCore/QIODevice>
#include <QtCore/QPointer>

namespace http_server_core_impl {

// A read-only view of the next `size` bytes of another device (a request body
// framed by its Content-Length): reads, peeks, line reads and skips through it
// never take a byte past that bound, so whatever follows stays in the device
// for the next request. Sequential and unbuffered; the bytes a peek copies are
// held here until read or skipped, and they count as part of the view.
class BoundedReadDevice : public QIODevice
{
public:
    explicit BoundedReadDevice(qint64 size);

    // The device the bytes come from (not owned); set once, before any read.
    void setSource(QIODevice *source);
    QIODevice *source() const { return m_source.data(); }

    // Bytes of the view not yet read or skipped, whether arrived or not.
    qint64 bytesLeft() const { return QIODevice::bytesAvailable() + m_unreadInSource; }
    // Every byte of the view has arrived: waiting brings no more.
    bool isComplete() const { return bytesAvailable() == bytesLeft(); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool canReadLine() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 readLineData(char *data, qint64 maxSize) override;
    qint64 skipData(qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // The bytes the source holds that belong to the view.
    qint64 visibleInSource() const;

    QPointer<QIODevice> m_source;
    // Bytes of the view still in the source, arrived or not.
    qint64 m_unreadInSource;
};

} // namespace http_server_core_impl
