/*
 * Turns KestroVideoFrame into ArgList bytes and back, as nine fields. In order they are the coding
 * format, the encoded data, the stream index, the key-frame flag, three Int64 timing values, a
 * QSize time base and the auxiliary data. An empty byte array and a null frame stand for each
 * other in both directions.
 */
#include "client_server_protocol/src/impl/video_frame_serializer.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

namespace client_server_protocol_impl {

bool VideoFrameSerializer::fromByteArray(const QByteArray &bytes, KestroVideoFrame *frame)
{
    // Empty bytes decode to the null frame and succeed, mirroring toByteArray's output for a null
    // frame.
    if (bytes.isEmpty()) {
        *frame = KestroVideoFrame();
        return true;
    }
    ArgReader reader(bytes);
    const qint8 videoCodingFormat = reader.readInt8();
    const QByteArray encodedData = reader.readByteArray();
    const qint32 streamIndex = reader.readInt32();
    const bool isKeyFrame = reader.readBool();
    const qint64 duration = reader.readInt64();
    const qint64 presentationTimestamp = reader.readInt64();
    const qint64 decompressionTimestamp = reader.readInt64();
    // The time base travels as a single QSize element, written with appendSize.
    const QSize timestampsTimeBase = reader.readSize();
    const QByteArray auxiliaryData = reader.readByteArray();
    // A failed read returns false without logging, and *frame keeps its previous value.
    if (reader.hasError()) {
        return false;
    }
    *frame = KestroVideoFrame(VideoCodingFormat::fromInt(videoCodingFormat), encodedData, streamIndex, isKeyFrame,
                              duration, presentationTimestamp, decompressionTimestamp, timestampsTimeBase,
                              auxiliaryData);
    return true;
}

QByteArray VideoFrameSerializer::toByteArray(const KestroVideoFrame &frame)
{
    if (frame.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt8(frame.videoCodingFormat().value());
    args.appendByteArray(frame.encodedData());
    args.appendInt32(frame.streamIndex());
    args.appendBool(frame.isKeyFrame());
    args.appendInt64(frame.duration());
    args.appendInt64(frame.presentationTimestamp());
    args.appendInt64(frame.decompressionTimestamp());
    // The write order must match the nine reads in fromByteArray, and the time base must stay
    // between the decompression timestamp and the auxiliary data.
    args.appendSize(frame.timestampsTimeBase());
    args.appendByteArray(frame.auxiliaryData());
    return args.toByteArray();
}

} // namespace client_server_protocol_impl
