#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"
#include "persistent_data_entities/src/media/kestro_video_frame.h"

namespace client_server_protocol {

// A user's coded camera picture, exactly as received, sent to each watching
// session. Never compressed.
//
// Arguments: Int64 sender user id, ByteArray frame in the video frame byte
// form.
class VideoFrameEvent : public NetworkMessage
{
public:
    // The null event: sender 0, null frame.
    VideoFrameEvent();
    VideoFrameEvent(qint64 senderUserId, const KestroVideoFrame &videoFrame);

    qint64 senderUserId() const { return m_senderUserId; }
    const KestroVideoFrame &videoFrame() const { return m_videoFrame; }

    // By index, then the frame is decoded (empty bytes: the null frame). A
    // missing or mistyped argument, or frame bytes that do not decode, log
    // "Wrong args:" at critical level and give the null event.
    static VideoFrameEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_senderUserId;
    KestroVideoFrame m_videoFrame;
};

} // namespace client_server_protocol
