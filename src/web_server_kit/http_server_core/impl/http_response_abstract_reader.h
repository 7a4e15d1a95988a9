#pragma once

#include <QtCore/QObject>

class QIODevice;

namespace http_server_core_impl {

// Copies bytes of a response from a source device into a target device, a
// bounded piece per call.
class HttpResponseAbstractReader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setDevice(QIODevice *device) = 0;
    // Writes at most maxSize bytes into the target; the count written, 0 at
    // the end, -1 when the source or the target fails.
    virtual qint64 read(QIODevice *target, qint64 maxSize) = 0;
    virtual bool atEnd() const = 0;
};

} // namespace http_server_core_impl
