#pragma once

#include <QtCore/QString>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/media/kestro_video_frame.h"

namespace client_server_protocol {

// One coded camera picture from a client. Answered by
// TransmitVideoFrameResponse; the watching sessions get VideoFrameEvent.
// Never compressed.
//
// Arguments: Int32 request id, ByteArray frame in the video frame byte form
// (empty for the null frame).
class TransmitVideoFrameRequest : public Request
{
public:
    // The null request: id 0, null frame.
    TransmitVideoFrameRequest();
    TransmitVideoFrameRequest(qint32 requestId, const KestroVideoFrame &videoFrame);

    const KestroVideoFrame &videoFrame() const { return m_videoFrame; }

    // By index, then the frame is decoded; an empty frame ByteArray is a valid
    // request holding the null frame. A missing or mistyped argument, or frame
    // bytes that do not decode, log "Wrong args:" at critical level and give
    // the null request. Further arguments are ignored.
    static TransmitVideoFrameRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    KestroVideoFrame m_videoFrame;
};

} // namespace client_server_protocol
