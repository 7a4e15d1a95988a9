#pragma once

#include "persistent_data_entities/media/svc_video_frame.h"

#include <QtCore/QByteArray>

namespace client_server_protocol_impl {

// The byte form of an SvcVideoFrame inside a message's ByteArray argument:
// empty for the null frame, else an ArgList of Int32 sequence number, Bool
// key-frame flag, Int32 layer count n, then per layer Size, Int32 value and
// ByteArray data, and last the Size of the original picture: 4 + 3n elements.
//
// Stateless; any thread.
class SvcVideoFrameSerializer
{
public:
    SvcVideoFrameSerializer() = delete;

    // Empty bytes give the null frame and true. Bytes that are no ArgList, a
    // count above the layers present, a mistyped element or a missing final
    // Size give false, *frame unchanged. Never logs: the message that carries
    // the frame reports. The peer's count only bounds the reading loop; the
    // layer list grows with the layers actually read.
    static bool fromByteArray(const QByteArray &bytes, SvcVideoFrame *frame);
    static QByteArray toByteArray(const SvcVideoFrame &frame);
};

} // namespace client_server_protocol_impl
