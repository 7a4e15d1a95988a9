#include "web_server_kit/http_server_core/impl/multipart_boundary_markers.h"

#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

namespace http_server_core_impl {

namespace multipart_boundary_markers_util {

bool isPadding(char byte)
{
    return byte == ' ' || byte == '\t';
}

// Moves *position over padding; false when the line would grow over the limit.
bool skipPadding(const char *bytes, qint64 size, qint64 *position, qint64 maxLineLength)
{
    while (*position < size && isPadding(bytes[*position]))
        ++(*position);
    // The line runs from after the leading CR LF to its own CR LF, which
    // follows the padding: it is exactly *position bytes long.
    return *position <= maxLineLength;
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
    for (; i < start.size() && i < dashBoundary.size(); ++i) {
        if (start.at(i) != dashBoundary.at(i))
            return false;
    }
    while (i < start.size() && multipart_boundary_markers_util::isPadding(start.at(i)))
        ++i;
    if (i < start.size() && start.at(i++) != '\r')
        return false;
    return i >= start.size() || start.at(i) == '\n';
}

MultipartBoundaryMarkers::Match MultipartBoundaryMarkers::match(const char *bytes, qint64 size, qint64 *length) const
{
    using multipart_boundary_markers_util::skipPadding;
    qint64 i = 0;
    for (; i < delimiter.size(); ++i) {
        if (i >= size)
            return Match::Incomplete;
        if (bytes[i] != delimiter.at(i))
            return Match::Content;
    }
    if (!skipPadding(bytes, size, &i, maxLineLength))
        return Match::TooLong;
    if (i >= size)
        return Match::Incomplete;

    bool closing = false;
    if (bytes[i] == '-') {
        if (i + 1 >= size)
            return Match::Incomplete;
        if (bytes[i + 1] != '-')
            return Match::Content;
        closing = true;
        i += 2;
        if (!skipPadding(bytes, size, &i, maxLineLength))
            return Match::TooLong;
        if (i >= size)
            return Match::Incomplete;
    }
    if (bytes[i] != '\r')
        return Match::Content;
    if (i + 1 >= size)
        return Match::Incomplete;
    if (bytes[i + 1] != '\n')
        return Match::Content;
    *length = i + 2;
    return closing ? Match::CloseMarker : Match::PartSeparator;
}

} // namespace http_server_core_impl
