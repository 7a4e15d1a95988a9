/*
 * Builds one sample of each call, nudge, audio, intercom, video, screen sharing and remote control
 * message class, each paired with a reader for its own class. sampleOf constructs the message on
 * the heap from forwarded constructor arguments and wraps Message::fromArgs in a lambda, so a test
 * holding only NetworkMessage pointers can still read arguments back as the right class.
 * filledSamples gives every class with set values, and nullSamples gives the same classes in the
 * same order, default-constructed. messagesOf and its two wrappers strip the readers for lists
 * that need only the messages.
 */
#pragma once

#include "client_server_protocol/media/accept_call_request.h"
#include "client_server_protocol/media/audio_frame_event.h"
#include "client_server_protocol/media/call_accepted_event.h"
#include "client_server_protocol/media/call_ended_event.h"
#include "client_server_protocol/media/end_call_request.h"
#include "client_server_protocol/media/incoming_call_event.h"
#include "client_server_protocol/media/nudge_event.h"
#include "client_server_protocol/media/send_nudge_request.h"
#include "client_server_protocol/media/set_user_intercom_summary_request.h"
#include "client_server_protocol/session/set_voip_device_token_request.h"
#include "client_server_protocol/media/start_call_request.h"
#include "client_server_protocol/media/transmit_audio_frame_command.h"
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "client_server_protocol/media/camera_snapshot_broadcast.h"
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_event.h"
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_request.h"
#include "client_server_protocol/media/notify_screen_sharing_finished_command.h"
#include "client_server_protocol/media/remote_control_enabled_event.h"
#include "client_server_protocol/media/remote_user_input_event.h"
#include "client_server_protocol/media/screen_sharing_finished_event.h"
#include "client_server_protocol/media/screen_video_frame_event.h"
#include "client_server_protocol/media/send_screen_video_frame_request.h"
#include "client_server_protocol/media/set_remote_control_enabled_request.h"
#include "client_server_protocol/media/svc_video_frame_event.h"
#include "client_server_protocol/media/svc_video_frame_event_confirmation_command.h"
#include "client_server_protocol/media/transmit_svc_video_frame_request.h"
#include "client_server_protocol/media/transmit_svc_video_frame_response.h"
#include "client_server_protocol/media/transmit_video_frame_request.h"
#include "client_server_protocol/media/transmit_video_frame_response.h"
#include "client_server_protocol/media/video_frame_event.h"
#include "client_server_protocol/media/user_intercom_summaries_request.h"
#include "client_server_protocol/media/user_intercom_summaries_response.h"
#include "client_server_protocol/media/user_intercom_summary_updated_event.h"

#include <QtCore/QList>

#include <functional>
#include <memory>
#include <utility>

// Samples of the call, nudge, audio, intercom, video, screen sharing and
// remote control messages, for the lists of network_message_samples.h.
namespace media_message_samples {

// A message and its class's reader, so that a test can read each sample's
// arguments back through the right fromArgs.
struct Sample
{
    std::shared_ptr<client_server_protocol::NetworkMessage> message;
    // Takes the arguments from message->toArgs() and returns a fresh object of the message's own
    // class, so a round trip does not depend on the generic decoder.
    std::function<std::shared_ptr<client_server_protocol::NetworkMessage>(const ArgList &)> fromArgs;
};

// Message must be constructible from Args and have a static fromArgs taking an ArgList; with no
// Args it is default-constructed, which is how nullSamples gets its null messages.
template<typename Message, typename... Args>
Sample sampleOf(Args &&...args)
{
    // The lambda captures nothing because the class is fixed by the template; the value from
    // Message::fromArgs goes into a new shared object, returned as the base type.
    return {std::make_shared<Message>(std::forward<Args>(args)...),
            [](const ArgList &list) { return std::make_shared<Message>(Message::fromArgs(list)); }};
}

// The peer sets are the same for any user, so sampleSummary(4) and sampleSummary(7) differ only in
// the user id.
inline UserIntercomSummary sampleSummary(qint64 userId)
{
    // The empty fourth set puts an empty list through each round trip beside the filled ones.
    return UserIntercomSummary(userId, IntercomPeers({3, 5}), IntercomPeers({5}), IntercomPeers(), IntercomPeers({8, 9}));
}

// A frame of three layers, of about layerBytes each.
inline SvcVideoFrame sampleSvcVideoFrame(qsizetype layerBytes = 200)
{
    // Each layer has its own fill byte, so layers read back in swapped order would give different
    // argument bytes; with the default 200, the three layers carry 600 payload bytes, above the
    // 256-byte threshold that the compression test asserts.
    return SvcVideoFrame(42, true,
                         {SvcVideoFrameLayer(QSize(320, 180), 30, QByteArray(layerBytes, 'a')),
                          SvcVideoFrameLayer(QSize(640, 360), 31, QByteArray(layerBytes, 'b')),
                          SvcVideoFrameLayer(QSize(1280, 720), 32, QByteArray(layerBytes, 'c'))},
                         QSize(1280, 720));
}

// The default of 600 data bytes keeps this frame's arguments above 256 bytes as well.
inline KestroVideoFrame sampleVideoFrame(qsizetype dataBytes = 600)
{
    // The four-byte field is built with an explicit length, so its embedded zero byte is kept
    // rather than ending the string.
    return KestroVideoFrame(VideoCodingFormat::H264, QByteArray(dataBytes, 'v'), 1, true, 3000, 90000, 87000,
                            QSize(1, 90000), QByteArray("\x01\x64\x00\x1f", 4));
}

// Every field set, and a null one of each class.
inline QList<Sample> filledSamples()
{
    using namespace client_server_protocol;
    // Every response sample shares this error; it has both a code and a text, so both are written
    // and read back.
    const ResponseError error(ResponseErrorCode::ClientError, QStringLiteral("not in this room"));
    const QByteArray callId = QByteArray::fromHex("01ab77");
    // Each response follows its request with the same id (214 and 214, 216 and 216, and so on);
    // the 400-, 500- and 700-byte payloads, like the default frames, are above the 256-byte
    // threshold.
    return {
        sampleOf<StartCallRequest>(214, callId, 12, 7),
        sampleOf<StartCallResponse>(214, error),
        sampleOf<EndCallRequest>(216, callId),
        sampleOf<EndCallResponse>(216, error),
        sampleOf<AcceptCallRequest>(218, callId),
        sampleOf<AcceptCallResponse>(218, error),
        sampleOf<IncomingCallEvent>(callId, 12, 4),
        sampleOf<CallAcceptedEvent>(callId),
        sampleOf<CallEndedEvent>(callId, CallEndReason::DeclinedElsewhere),
        sampleOf<SetVoIPDeviceTokenRequest>(223, QStringLiteral("voip-token-abc")),
        sampleOf<SetVoIPDeviceTokenResponse>(223, error),
        sampleOf<SendNudgeRequest>(229, 12, FlatSet<qint64>{7, 4}),
        sampleOf<SendNudgeResponse>(229, error),
        sampleOf<NudgeEvent>(12, 4),
        sampleOf<UdpCryptKeyChangedEvent>(QByteArray(32, '\x5a')),
        sampleOf<TransmitAudioFrameCommand>(QByteArray(400, '\x61')),
        sampleOf<AudioFrameEvent>(4, 3, QByteArray(400, '\x61')),
        sampleOf<UserIntercomSummariesRequest>(147),
        sampleOf<UserIntercomSummariesResponse>(147, QList<UserIntercomSummary>{sampleSummary(4), sampleSummary(7)}),
        sampleOf<UserIntercomSummaryUpdatedEvent>(sampleSummary(4)),
        sampleOf<SetUserIntercomSummaryRequest>(272, FlatSet<qint64>{3, 5}, FlatSet<qint64>{5}, FlatSet<qint64>(),
                                                FlatSet<qint64>{9}),
        sampleOf<SetUserIntercomSummaryResponse>(272, error),
        sampleOf<TransmitSvcVideoFrameRequest>(163, sampleSvcVideoFrame()),
        sampleOf<TransmitSvcVideoFrameResponse>(163, 1700000000123),
        sampleOf<SvcVideoFrameEvent>(88, 4, sampleSvcVideoFrame()),
        sampleOf<SvcVideoFrameEventConfirmationCommand>(88, 1700000000456),
        sampleOf<TransmitVideoFrameRequest>(378, sampleVideoFrame()),
        sampleOf<TransmitVideoFrameResponse>(378),
        sampleOf<VideoFrameEvent>(4, sampleVideoFrame()),
        sampleOf<CameraSnapshotBroadcast>(4, QByteArray(700, '\xff')),
        sampleOf<SendScreenVideoFrameRequest>(245, 12, QByteArray(500, 's')),
        sampleOf<SendScreenVideoFrameResponse>(245, error),
        sampleOf<ScreenVideoFrameEvent>(12, 4, QByteArray(500, 's')),
        sampleOf<KeyFrameForScreenSharingRequiredRequest>(311, 12, 4),
        sampleOf<KeyFrameForScreenSharingRequiredResponse>(311, error),
        sampleOf<KeyFrameForScreenSharingRequiredEvent>(12),
        sampleOf<NotifyScreenSharingFinishedCommand>(12),
        sampleOf<ScreenSharingFinishedEvent>(12, 4),
        sampleOf<SetRemoteControlEnabledRequest>(261, 12, FlatSet<qint64>{7, 3, 5}),
        sampleOf<SetRemoteControlEnabledResponse>(261, error),
        sampleOf<RemoteControlEnabledEvent>(4, 12, FlatSet<qint64>{3, 5, 7}),
        sampleOf<RemoteUserInputEvent>(12, 7, 4, QByteArray("\x01\x02\x03\x04\x05", 5)),
    };
}

// The same 42 classes as filledSamples, in the same order, so index i of both lists holds the same
// class.
inline QList<Sample> nullSamples()
{
    using namespace client_server_protocol;
    return {
        sampleOf<StartCallRequest>(),
        sampleOf<StartCallResponse>(),
        sampleOf<EndCallRequest>(),
        sampleOf<EndCallResponse>(),
        sampleOf<AcceptCallRequest>(),
        sampleOf<AcceptCallResponse>(),
        sampleOf<IncomingCallEvent>(),
        sampleOf<CallAcceptedEvent>(),
        sampleOf<CallEndedEvent>(),
        sampleOf<SetVoIPDeviceTokenRequest>(),
        sampleOf<SetVoIPDeviceTokenResponse>(),
        sampleOf<SendNudgeRequest>(),
        sampleOf<SendNudgeResponse>(),
        sampleOf<NudgeEvent>(),
        sampleOf<UdpCryptKeyChangedEvent>(),
        sampleOf<TransmitAudioFrameCommand>(),
        sampleOf<AudioFrameEvent>(),
        sampleOf<UserIntercomSummariesRequest>(),
        sampleOf<UserIntercomSummariesResponse>(),
        sampleOf<UserIntercomSummaryUpdatedEvent>(),
        sampleOf<SetUserIntercomSummaryRequest>(),
        sampleOf<SetUserIntercomSummaryResponse>(),
        sampleOf<TransmitSvcVideoFrameRequest>(),
        sampleOf<TransmitSvcVideoFrameResponse>(),
        sampleOf<SvcVideoFrameEvent>(),
        sampleOf<SvcVideoFrameEventConfirmationCommand>(),
        sampleOf<TransmitVideoFrameRequest>(),
        sampleOf<TransmitVideoFrameResponse>(),
        sampleOf<VideoFrameEvent>(),
        sampleOf<CameraSnapshotBroadcast>(),
        sampleOf<SendScreenVideoFrameRequest>(),
        sampleOf<SendScreenVideoFrameResponse>(),
        sampleOf<ScreenVideoFrameEvent>(),
        sampleOf<KeyFrameForScreenSharingRequiredRequest>(),
        sampleOf<KeyFrameForScreenSharingRequiredResponse>(),
        sampleOf<KeyFrameForScreenSharingRequiredEvent>(),
        sampleOf<NotifyScreenSharingFinishedCommand>(),
        sampleOf<ScreenSharingFinishedEvent>(),
        sampleOf<SetRemoteControlEnabledRequest>(),
        sampleOf<SetRemoteControlEnabledResponse>(),
        sampleOf<RemoteControlEnabledEvent>(),
        sampleOf<RemoteUserInputEvent>(),
    };
}

// Keeps the order of the samples and shares each message object with its sample, dropping only the
// readers.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> messagesOf(const QList<Sample> &samples)
{
    QList<std::shared_ptr<client_server_protocol::NetworkMessage>> messages;
    for (const Sample &sample : samples)
        messages.append(sample.message);
    return messages;
}

// Each call builds new samples, so the messages are new objects not shared with any earlier list.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    return messagesOf(filledSamples());
}

inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    return messagesOf(nullSamples());
}

} // namespace media_message_samples
