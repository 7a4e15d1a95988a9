/*
 * Streams one part's content from the body's read-ahead window into the part's file, and stops at
 * the first part separator or close marker. readFrom fills the window to at least `wanted` bytes
 * and writes every byte before the next CR as content in one step. Only at a CR does it ask the
 * markers whether a marker starts there, and it raises `wanted` one byte at a time while the
 * answer is Incomplete. takeContent and endPart charge each byte they consume to the shared budget
 * before consuming it, so content and markers both count toward the body's limit. When the body
 * runs out, endAtBodyEnd accepts nothing but a close marker.
 */
#include "web_server_kit/http_server_core/impl/http_content_multipart_form_body_part_buffer.h"

#include "web_server_kit/http_server_core/impl/bounded_read_device.h"

#include <QtCore/QIODevice>

#include <cstring>

namespace http_server_core_impl {

// Window and body are dereferenced once to bind references, so neither pointer may be null.
HttpContentMultipartFormBodyPartBuffer::HttpContentMultipartFormBodyPartBuffer(const MultipartBoundaryMarkers &markers,
                                                                               qint64 *bytesLeft,
                                                                               ReadAheadWindow *window,
                                                                               const BoundedReadDevice *body)
    : m_markers(markers)
    , m_bytesLeft(bytesLeft)
    , m_window(*window)
    , m_body(*body)
{
}

// Charges the bytes first, then writes them from the window's front and drops them. A failed write
// leaves them in the window and makes the part Malformed.
HttpContentReadResult HttpContentMultipartFormBodyPartBuffer::takeContent(qint64 size)
{
    *m_bytesLeft -= size;
    // For example, 10 bytes left and a size of 12 gives -2: TooLarge, and nothing is written.
    if (*m_bytesLeft < 0)
        return HttpContentReadResult::TooLarge;
    if (!m_writer.write(m_window.data(), size))
        return HttpContentReadResult::Malformed;
    m_window.consume(size);
    return HttpContentReadResult::Continue;
}

// The marker's bytes count against the budget just as content does. A failed commit of the window
// to the device is Malformed.
HttpContentReadResult HttpContentMultipartFormBodyPartBuffer::endPart(QIODevice *device,
                                                                      MultipartBoundaryMarkers::Match marker,
                                                                      qint64 markerLength)
{
    *m_bytesLeft -= markerLength;
    if (*m_bytesLeft < 0)
        return HttpContentReadResult::TooLarge;
    m_window.consume(markerLength);
    if (!m_window.commit(device))
        return HttpContentReadResult::Malformed;
    // Only the close marker ends the body's parts; after a separator the part reader is reset for
    // another part.
    m_lastPart = marker == MultipartBoundaryMarkers::Match::CloseMarker;
    m_finished = true;
    return HttpContentReadResult::Continue;
}

HttpContentReadResult HttpContentMultipartFormBodyPartBuffer::endAtBodyEnd(QIODevice *device, qint64 held)
{
    qint64 markerLength = 0;
    // With nothing held, the body ended exactly where a marker should have started, and that is
    // Malformed.
    if (held > 0
        && m_markers.matchAtBodyEnd(m_window.data(), held, m_atContentStart, &markerLength)
            == MultipartBoundaryMarkers::Match::CloseMarker)
        return endPart(device, MultipartBoundaryMarkers::Match::CloseMarker, markerLength);
    // The body ends inside a part or after a part separator.
    return HttpContentReadResult::Malformed;
}

HttpContentReadResult HttpContentMultipartFormBodyPartBuffer::readFrom(QIODevice *device)
{
    // A finished part reads nothing more, so repeated calls after its end are harmless.
    if (m_finished)
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;

    // At least one byte is needed to look at; an Incomplete match raises this to one past what is
    // held.
    qint64 wanted = 1;
    for (;;) {
        // held is what the window holds after filling toward `wanted`; a negative value is a read
        // failure.
        const qint64 held = m_window.fill(device, wanted);
        if (held < 0)
            return HttpContentReadResult::Malformed;
        if (held < wanted) {
            // More of the body is still to come, or none: then these bytes are its last.
            if (m_window.copied() < m_body.bytesLeft())
                return HttpContentReadResult::Continue;
            return endAtBodyEnd(device, held);
        }
        // Once the request is met it drops back to one byte, so the next round waits for no more
        // than it needs.
        wanted = 1;

        const char *bytes = m_window.data();
        qint64 markerLength = 0;
        if (m_atContentStart) {
            // A part with no content: its marker follows its header block at once.
            const MultipartBoundaryMarkers::Match match = m_markers.matchAtLineStart(bytes, held, &markerLength);
            switch (match) {
            // Anything else is content, and from here on only a CR can start a marker.
            case MultipartBoundaryMarkers::Match::Content:
                m_atContentStart = false;
                break;
            case MultipartBoundaryMarkers::Match::Incomplete:
                // For example, 5 held bytes that are a marker's prefix make `wanted` 6, and the
                // loop fills again.
                wanted = held + 1;
                continue;
            case MultipartBoundaryMarkers::Match::TooLong:
                return HttpContentReadResult::TooLarge;
            case MultipartBoundaryMarkers::Match::PartSeparator:
            case MultipartBoundaryMarkers::Match::CloseMarker:
                return endPart(device, match, markerLength);
            }
        }
        // Bytes before the first CR can never start a marker, so they go to the file in one write.
        const auto *cr = static_cast<const char *>(std::memchr(bytes, '\r', size_t(held)));
        const qint64 plain = cr ? cr - bytes : held;
        if (plain > 0) {
            const HttpContentReadResult result = takeContent(plain);
            if (result != HttpContentReadResult::Continue)
                return result;
            // Filling again puts the CR, if there is one, at the window's start.
            continue;
        }

        // The window starts with a CR: match decides whether a marker begins here.
        const MultipartBoundaryMarkers::Match match = m_markers.match(bytes, held, &markerLength);
        switch (match) {
        case MultipartBoundaryMarkers::Match::Content: {
            // A CR that starts no marker is content; taking just that byte resumes the scan after
            // it.
            const HttpContentReadResult result = takeContent(1);
            if (result != HttpContentReadResult::Continue)
                return result;
            break;
        }
        case MultipartBoundaryMarkers::Match::Incomplete:
            wanted = held + 1;
            break;
        case MultipartBoundaryMarkers::Match::TooLong:
            return HttpContentReadResult::TooLarge;
        case MultipartBoundaryMarkers::Match::PartSeparator:
        case MultipartBoundaryMarkers::Match::CloseMarker:
            return endPart(device, match, markerLength);
        }
    }
}

} // namespace http_server_core_impl
