#pragma once

#include "web_server_kit/http_server_core/http_limits.h"

#include <QtCore/QByteArray>

namespace http_server_core_impl {

// The byte strings a multipart/form-data body is cut at, made from its
// boundary B. A delimiter line may carry spaces and tabs (transport padding)
// after B and after the closing "--"; the whole line, padding included, is
// held to the kit's line limit.
struct MultipartBoundaryMarkers
{
    // What the bytes starting at a CR in the content are.
    enum class Match {
        Content,       // the CR is content
        Incomplete,    // a marker so far: only more bytes can tell
        PartSeparator, // CR LF "--" B padding CR LF: another part follows
        CloseMarker,   // CR LF "--" B padding "--" padding CR LF: the last part ended
        TooLong,       // a marker line whose padding runs over the line limit
    };

    MultipartBoundaryMarkers() = default;
    // maxLineLength: the reader's line limit, which delimiter lines are held to.
    explicit MultipartBoundaryMarkers(const QByteArray &boundaryBytes, qint64 maxLineLength = HttpLimits().maxLineSize);

    // True for "--" B, padding, CR LF, and nothing else (a closing "--" included).
    bool isFirstLine(const QByteArray &line) const;
    // False as soon as the first bytes of a body cannot begin a first line.
    bool canStartFirstLine(const QByteArray &start) const;

    // Classifies size bytes starting at a CR; *length is the marker's length
    // for PartSeparator and CloseMarker. Decides as soon as one byte rules
    // out every marker, never waiting for bytes that cannot change the answer.
    Match match(const char *bytes, qint64 size, qint64 *length) const;
    // The same for the first bytes of a part's content, which start a line:
    // the CR LF that ended the part's header block is the marker's own, so
    // the marker here starts with "--" B and *length leaves the CR LF out.
    Match matchAtLineStart(const char *bytes, qint64 size, qint64 *length) const;
    // The same for the last bytes of a body, starting at a CR (or, at a line
    // start, with "--" B): the close delimiter and its padding may end the
    // body without a line end, and then *length is size. A part separator is
    // no end of a body, and anything else is Content.
    Match matchAtBodyEnd(const char *bytes, qint64 size, bool atLineStart, qint64 *length) const;

    QByteArray boundary;      // B
    QByteArray firstLine;     // "--" B CR LF
    QByteArray delimiter;     // CR LF "--" B
    QByteArray partSeparator; // CR LF "--" B CR LF
    QByteArray closeMarker;   // CR LF "--" B "--" CR LF
    qint64 maxLineLength = HttpLimits().maxLineSize;

private:
    // match() with the first `taken` bytes of the delimiter already behind.
    Match matchFrom(qint64 taken, const char *bytes, qint64 size, qint64 *length) const;
};

} // namespace http_server_core_impl
