#pragma once

#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

#include <QtCore/QByteArray>

namespace http_server_core_impl {

// A body sent with "Transfer-Encoding: chunked", decoded into memory: chunks
// of a hexadecimal size line (extensions after ";" ignored), the data and
// CR LF, then a zero-size chunk and trailer lines (ignored) up to an empty
// line. The buffer grows only with the data that arrives, never from an
// announced size. Bytes after the body stay in the device for the next request.
//
// A size line or a trailer line over kMaxControlLineLength, trailers over the
// header limit, or data past maxBodySize are TooLarge; so is a body whose
// framing costs more to read than its data: extensions over
// kMaxExtensionBytesPerBody in all, or more chunks than kFreeChunkCount plus
// one per kMinAverageChunkBytes of the data before them. Anything else not of
// this form (a line without CR LF, a size that is not hexadecimal, data not
// followed by CR LF) is Malformed.
class HttpContentChunkedBodyReader : public HttpContentAbstractBodyReader
{
public:
    static constexpr qint64 kMaxControlLineLength = 1024;
    // What follows the size digits of every size line of one body, together.
    // Nothing here reads extensions; clients seldom send any.
    static constexpr qint64 kMaxExtensionBytesPerBody = 4096;
    // Chunks any body may have, whatever their size: a streaming client may
    // send every small write as a chunk.
    static constexpr qint64 kFreeChunkCount = 1024;
    // Beyond those, chunks must carry this much data on average, so that a body
    // of one-byte chunks does not cost its parser six times its size.
    static constexpr qint64 kMinAverageChunkBytes = 64;

    explicit HttpContentChunkedBodyReader(qint64 maxBodySize) : m_maxBodySize(maxBodySize) {}

    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_state == State::Done; }
    bool finish(HttpRequestStreamReader *streamReader) override;

    // The decoded body so far.
    const QByteArray &body() const { return m_body; }

private:
    enum class State { SizeLine, Data, DataEnd, Trailers, Done };

    // One step; false when it needs more bytes.
    bool step(QIODevice *device, HttpContentReadResult *result);
    // Reads one CR LF-terminated line of at most maxLength bytes (line end
    // included); false when none is complete yet.
    static bool takeLine(QIODevice *device, qint64 maxLength, QByteArray *line, HttpContentReadResult *result);
    HttpContentReadResult readSizeLine(const QByteArray &line);

    qint64 m_maxBodySize;
    State m_state = State::SizeLine;
    qint64 m_chunkLeft = 0;
    qint64 m_trailerBytes = 0;
    qint64 m_extensionBytes = 0;
    qint64 m_chunkCount = 0;
    QByteArray m_body;
};

} // namespace http_server_core_impl
