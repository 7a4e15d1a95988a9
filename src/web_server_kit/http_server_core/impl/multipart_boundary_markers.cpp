/*
 * Builds the marker strings of a multipart body from its boundary and sorts bytes at a possible
 * delimiter into content, incomplete, part separator, close marker or too long. A single scanner,
 * matchFrom, does all the sorting. match starts it at the delimiter's CR, matchAtLineStart starts
 * it as if the CR LF were already read, and matchAtBodyEnd runs it on the last bytes with a CR LF
 * added. The line limit is kept in the same place for every start.
 */
#include "web_server_kit/http_server_core/impl/multipart_boundary_markers.h"

#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

namespace http_server_core_impl {

namespace multipart_boundary_markers_util {

// Only space and tab count as transport padding.
bool isPadding(char byte)
{
    return byte == ' ' || byte == '\t';
}

} // namespace multipart_boundary_markers_util

MultipartBoundaryMarkers::MultipartBoundaryMarkers(const QByteArray &boundaryBytes, qint64 maxLineLength)
    : boundary(boundaryBytes)
    , firstLine("--" + boundaryBytes + "\r\n")
    , delimiter("\r\n--" + boundaryBytes)
    , partSeparator("\r\n--" + boundaryBytes + "\r\n")
    , closeMarker("\r\n--" + boundaryBytes + "--\r\n")
    , maxLineLength(qBound<qint64>(2, maxLineLength, HttpContentAbstractReader::kMaxLineLength))
{
}

bool MultipartBoundaryMarkers::isFirstLine(const QByteArray &line) const
{
    const QByteArray start = "--" + boundary;
    if (!line.startsWith(start) || !line.endsWith("\r\n"))
        return false;
    // Every byte between "--" B and the final CR LF must be padding, so a "--" after B makes this
    // false.
    for (qsizetype i = start.size(); i < line.size() - 2; ++i) {
        if (!multipart_boundary_markers_util::isPadding(line.at(i)))
            return false;
    }
    return true;
}

bool MultipartBoundaryMarkers::canStartFirstLine(const QByteArray &start) const
{
    const QByteArray dashBoundary = "--" + boundary;
    qsizetype i = 0;
    // A start shorter than "--" B passes when it matches so far.
    for (; i < start.size() && i < dashBoundary.size(); ++i) {
        if (start.at(i) != dashBoundary.at(i))
            return false;
    }
    while (i < start.size() && multipart_boundary_markers_util::isPadding(start.at(i)))
        ++i;
    // After the padding only CR then LF may follow, and running out of bytes leaves the line still
    // possible.
    if (i < start.size() && start.at(i++) != '\r')
        return false;
    return i >= start.size() || start.at(i) == '\n';
}

MultipartBoundaryMarkers::Match MultipartBoundaryMarkers::match(const char *bytes, qint64 size, qint64 *length) const
{
    return matchFrom(0, bytes, size, length);
}

MultipartBoundaryMarkers::Match MultipartBoundaryMarkers::matchAtLineStart(const char *bytes, qint64 size,
                                                                           qint64 *length) const
{
    return matchFrom(2, bytes, size, length);
}

MultipartBoundaryMarkers::Match MultipartBoundaryMarkers::matchAtBodyEnd(const char *bytes, qint64 size,
                                                                         bool atLineStart, qint64 *length) const
{
    // What the line end would have completed: the bytes with one added.
    const QByteArray ended = QByteArray(bytes, qsizetype(size)) + "\r\n";
    qint64 endedLength = 0;
    const Match match = matchFrom(atLineStart ? 2 : 0, ended.constData(), ended.size(), &endedLength);
    if (match == Match::TooLong)
        return match;
    // Incomplete also becomes Content here. A body that already ends in CR LF after the close
    // marker leaves the added CR LF unread, so it is not taken as an unterminated end.
    if (match != Match::CloseMarker || endedLength != ended.size())
        return Match::Content;
    *length = size;
    return match;
}

MultipartBoundaryMarkers::Match MultipartBoundaryMarkers::matchFrom(qint64 taken, const char *bytes, qint64 size,
                                                                    qint64 *length) const
{
    // Positions count from the delimiter's CR, so bytes[0] is position
    // `taken` and the line length check is the same for both starts.
    const qint64 end = size + taken;
    // Maps a position counted from the CR to its index in bytes.
    const auto at = [bytes, taken](qint64 position) { return bytes[position - taken]; };
    const auto skipPadding = [&](qint64 *position) {
        while (*position < end && multipart_boundary_markers_util::isPadding(at(*position)))
            ++(*position);
        // The line runs from after the leading CR LF to its own CR LF, which
        // follows the padding: it is exactly *position bytes long.
        return *position <= maxLineLength;
    };
    qint64 i = taken;
    // Starting at taken skips the delimiter bytes that are already behind, so they are not checked
    // again.
    for (; i < delimiter.size(); ++i) {
        if (i >= end)
            return Match::Incomplete;
        if (at(i) != delimiter.at(i))
            return Match::Content;
    }
    // With B of 4 bytes the delimiter is 8 bytes long, so a limit of 10 allows two padding bytes
    // and a third gives TooLong.
    if (!skipPadding(&i))
        return Match::TooLong;
    if (i >= end)
        return Match::Incomplete;

    bool closing = false;
    // A single '-' that is not followed by a second one is content.
    if (at(i) == '-') {
        if (i + 1 >= end)
            return Match::Incomplete;
        if (at(i + 1) != '-')
            return Match::Content;
        closing = true;
        i += 2;
        if (!skipPadding(&i))
            return Match::TooLong;
        if (i >= end)
            return Match::Incomplete;
    }
    if (at(i) != '\r')
        return Match::Content;
    if (i + 1 >= end)
        return Match::Incomplete;
    if (at(i + 1) != '\n')
        return Match::Content;
    *length = i + 2 - taken;
    return closing ? Match::CloseMarker : Match::PartSeparator;
}

} // namespace http_server_core_impl
