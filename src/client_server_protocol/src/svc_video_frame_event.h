#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"
#include "persistent_data_entities/src/media/svc_video_frame.h"

namespace client_server_protocol {

// A user's scalable video frame, cut down to the layers that one watching
// session may have; confirmed by SvcVideoFrameEventConfirmationCommand. Never
// compressed.
//
// Arguments: Int64 event id (unique among one session's events), Int64 sender
// user id, ByteArray frame in the SVC frame byte form.
class SvcVideoFrameEvent : public NetworkMessage
{
public:
    // The null event: ids 0, null frame; also the empty event that a
    // recipient's video quality manager fills in.
    SvcVideoFrameEvent();
    SvcVideoFrameEvent(qint64 svcVideoFrameEventId, qint64 senderUserId, const SvcVideoFrame &svcVideoFrame);

    qint64 svcVideoFrameEventId() const { return m_svcVideoFrameEventId; }
    qint64 senderUserId() const { return m_senderUserId; }
    const SvcVideoFrame &svcVideoFrame() const { return m_svcVideoFrame; }

    // By index, then the frame is decoded (empty bytes: the null frame). A
    // missing or mistyped argument, or frame bytes that do not decode, log
    // "Wrong args:" at critical level and give the null event.
    static SvcVideoFrameEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_svcVideoFrameEventId;
    qint64 m_senderUserId;
    SvcVideoFrame m_svcVideoFrame;
};

} // namespace client_server_protocol
