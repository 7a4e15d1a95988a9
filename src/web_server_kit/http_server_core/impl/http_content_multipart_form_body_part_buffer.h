#pragma once

#include "web_server_kit/http_server_core/impl/buffered_file_writer.h"
#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"
#include "web_server_kit/http_server_core/impl/multipart_boundary_markers.h"
#include "web_server_kit/http_server_core/impl/read_ahead_window.h"

namespace http_server_core_impl {

class BoundedReadDevice;

// The content of one part, from the end of its header block up to the next
// part separator or the close marker, streamed into a temporary file. The
// CR LF before a marker belongs to the marker. Content is scanned a window at
// a time; only a CR can start a marker, except right after the header block:
// there the block's last CR LF is the marker's own, and a marker line at once
// ends a part without content ("--" B CR LF CR LF "--" B "--" CR LF is one
// part with neither headers nor content). At the end of the body the close
// delimiter needs no line end; any other end there is Malformed.
class HttpContentMultipartFormBodyPartBuffer : public HttpContentAbstractReader
{
public:
    // The markers, the body's byte budget (decremented for every byte
    // consumed; TooLarge when it runs out) and the body's read-ahead window
    // (empty when the part starts, emptied when it ends) and the body it is
    // read from outlive the buffer.
    HttpContentMultipartFormBodyPartBuffer(const MultipartBoundaryMarkers &markers, qint64 *bytesLeft,
                                           ReadAheadWindow *window, const BoundedReadDevice *body);

    HttpContentStage stage() const override { return HttpContentStage::Body; }
    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_finished; }

    // The part ended with the close marker.
    bool isLastPart() const { return m_lastPart; }
    BufferedFileWriter &writer() { return m_writer; }

private:
    HttpContentReadResult takeContent(qint64 size);
    // Consumes the marker and commits the window: the part is finished.
    HttpContentReadResult endPart(QIODevice *device, MultipartBoundaryMarkers::Match marker, qint64 markerLength);
    // The window holds what is left of the body, `held` bytes from a marker's start or none.
    HttpContentReadResult endAtBodyEnd(QIODevice *device, qint64 held);

    const MultipartBoundaryMarkers &m_markers;
    qint64 *m_bytesLeft;
    bool m_finished = false;
    bool m_lastPart = false;
    // No content byte has been looked at yet.
    bool m_atContentStart = true;
    ReadAheadWindow &m_window;
    const BoundedReadDevice &m_body;
    BufferedFileWriter m_writer;
};

} // namespace http_server_core_impl
