#pragma once

#include "persistent_data_entities/media/kestro_video_frame.h"

#include <QtCore/QByteArray>

namespace client_server_protocol_impl {

// The byte form of a KestroVideoFrame inside a message's ByteArray argument:
// empty for the null frame, else an ArgList of Int8 coding format, ByteArray
// data, Int32 stream index, Bool key-frame flag, Int64 duration, Int64
// presentation and Int64 decoding time stamp, Size time base and ByteArray
// auxiliary data.
//
// Stateless; any thread.
class VideoFrameSerializer
{
public:
    VideoFrameSerializer() = delete;

    // Empty bytes give the null frame and true. Bytes that are no ArgList, or
    // whose first nine elements are missing or of another type, give false,
    // *frame unchanged, without a log: the message that carries the frame
    // reports. An unknown coding format reads as Undefined (with its own log).
    static bool fromByteArray(const QByteArray &bytes, KestroVideoFrame *frame);
    static QByteArray toByteArray(const KestroVideoFrame &frame);
};

} // namespace client_server_protocol_impl
