/*
 * Reads and writes a KestroVideoFrame through the VideoFrameFields table, in one order both ways.
 * That order is Int8 coding format, ByteArray data, Int32 stream index, Bool key-frame flag, then
 * Int64 duration, presentation and decompression timestamps. Last come the Size time base and the
 * ByteArray auxiliary data. Read failures give false without logging.
 */
#include "client_server_protocol/impl/video_frame_serializer.h"

#include "client_server_protocol/impl/record_fields.h"

namespace client_server_protocol_impl {

namespace record_fields {

using VideoFrameFields = RecordFields<KestroVideoFrame, ReadErrors::Silent,
                                      Field<&KestroVideoFrame::videoCodingFormat, Enum8<VideoCodingFormat>>,
                                      Field<&KestroVideoFrame::encodedData, Bytes>,
                                      Field<&KestroVideoFrame::streamIndex, Int32>,
                                      Field<&KestroVideoFrame::isKeyFrame, Bool>,
                                      Field<&KestroVideoFrame::duration, Int64>,
                                      Field<&KestroVideoFrame::presentationTimestamp, Int64>,
                                      Field<&KestroVideoFrame::decompressionTimestamp, Int64>,
                                      Field<&KestroVideoFrame::timestampsTimeBase, Size>,
                                      Field<&KestroVideoFrame::auxiliaryData, Bytes>>;

} // namespace record_fields

using record_fields::VideoFrameFields;

bool VideoFrameSerializer::fromByteArray(const QByteArray &bytes, KestroVideoFrame *frame)
{
    return VideoFrameFields::fromByteArray(bytes, frame);
}

// The Field list is the only place the order is kept, so the reader and the writer cannot drift
// apart.
QByteArray VideoFrameSerializer::toByteArray(const KestroVideoFrame &frame)
{
    return VideoFrameFields::toByteArray(frame);
}

} // namespace client_server_protocol_impl
