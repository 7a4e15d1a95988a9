#pragma once

#include <QtCore/QString>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/media/svc_video_frame.h"

namespace client_server_protocol {

// One frame of a client's scalable camera video. Answered by
// TransmitSvcVideoFrameResponse; the watching sessions get SvcVideoFrameEvent.
// Never compressed.
//
// Arguments: Int32 request id, ByteArray frame in the SVC frame byte form
// (empty for the null frame).
class TransmitSvcVideoFrameRequest : public Request
{
public:
    // The null request: id 0, null frame.
    TransmitSvcVideoFrameRequest();
    TransmitSvcVideoFrameRequest(qint32 requestId, const SvcVideoFrame &svcVideoFrame);

    const SvcVideoFrame &svcVideoFrame() const { return m_svcVideoFrame; }

    // By index, then the frame is decoded; an empty frame ByteArray is a valid
    // request holding the null frame. A missing or mistyped argument, or frame
    // bytes that do not decode, log "Wrong args:" at critical level and give
    // the null request. Further arguments are ignored.
    static TransmitSvcVideoFrameRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    SvcVideoFrame m_svcVideoFrame;
};

} // namespace client_server_protocol
