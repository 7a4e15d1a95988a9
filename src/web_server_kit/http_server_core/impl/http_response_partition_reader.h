#pragma once

#include "web_server_kit/http_server_core/impl/http_response_abstract_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QPointer>

namespace http_server_core_impl {

// One byte range of a seekable source, with optional bytes before and after
// it. After each read the source stands just after the bytes the target took.
class HttpResponsePartitionReader : public HttpResponseAbstractReader
{
    Q_OBJECT

public:
    using HttpResponseAbstractReader::HttpResponseAbstractReader;

    // Keeps the source and takes its size now.
    void setDevice(QIODevice *device) override;
    // The range from firstByte to lastByte (inclusive; negative: to the end),
    // clipped to the source. False, and the source dropped, when the source
    // is gone or closed or the range is not within it; else whether the
    // source could be moved to firstByte.
    bool setPartition(qint64 firstByte, qint64 lastByte = -1, const QByteArray &prefix = QByteArray(),
                      const QByteArray &suffix = QByteArray());

    qint64 read(QIODevice *target, qint64 maxSize) override;
    bool atEnd() const override;

private:
    static qint64 writeBytes(QIODevice *target, QByteArray *bytes, qint64 maxSize);

    QPointer<QIODevice> m_source;
    qint64 m_sourceSize = 0;
    qint64 m_firstByte = -1;
    qint64 m_lastByte = -1;
    QByteArray m_prefix;
    QByteArray m_suffix;
};

} // namespace http_server_core_impl
