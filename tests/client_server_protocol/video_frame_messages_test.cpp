/*
 * Checks how the video frame messages are read from and written to argument lists. The
 * ReadingRules table covers the SVC and plain frame requests and their responses, the SVC event
 * and its confirmation, the plain frame event and the camera snapshot. Each row gives hand-built
 * arguments, whether the reader must return null and the expected text, and some rows add a
 * message text and the arguments to be written back. Frames travel as serialized byte arrays
 * inside the outer list. The helpers here build them whole, cut short or with altered elements: a
 * bad frame makes the whole message null, while empty frame bytes give a non-null message holding
 * a null frame. WhatTravels pins exact wire bytes and round trips of the sample frames.
 */
#include "media_message_samples.h"
#include "message_row_check.h"
#include "protocol_test_printers.h"

#include "client_server_protocol/impl/svc_video_frame_serializer.h"
#include "client_server_protocol/impl/video_frame_serializer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace client_server_protocol::video_frame_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Responses whose arguments carry no readable error print this default error, even when error
// bytes follow on the wire.
const QString kNoErrorText = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

QByteArray svcBytes(const SvcVideoFrame &frame)
{
    // Gives frame bytes that the readers accept, as the rows holding whole frames show.
    return client_server_protocol_impl::SvcVideoFrameSerializer::toByteArray(frame);
}

// Encodes plain frames for the rows, which are checked against the sample's own toString() text.
QByteArray videoBytes(const KestroVideoFrame &frame)
{
    return client_server_protocol_impl::VideoFrameSerializer::toByteArray(frame);
}

// An SVC frame whose layer count says more than the one layer it holds.
QByteArray svcBytesDeclaringLayers(qint32 declaredLayers)
{
    // The elements, in order, are sequence number 42, the key frame flag, the declared layer
    // count, one layer's elements and then the original 1280x720 size. Any count above 1 therefore
    // asks for layers that are not there.
    ArgList frame;
    frame.appendInt32(42);
    frame.appendBool(true);
    frame.appendInt32(declaredLayers);
    frame.appendSize(QSize(320, 180));
    frame.appendInt32(30);
    frame.appendByteArray("layer");
    frame.appendSize(QSize(1280, 720));
    return frame.toByteArray();
}

// The video frame's nine elements with the coding format given.
QByteArray videoBytesWithFormat(qint8 format)
{
    // Only the first element varies. The rest match the format 9 row's expected text: 4 data
    // bytes, stream 1, no key frame, duration 3000, timestamps 90000 and 87000, a 1x90000 time
    // base and empty auxiliary data. Format 9 reads as Undefined with the message "Unexpected
    // intValue: 9", and that row expects it to be written back with 0.
    ArgList frame;
    frame.appendInt8(format);
    frame.appendByteArray("data");
    frame.appendInt32(1);
    frame.appendBool(false);
    frame.appendInt64(3000);
    frame.appendInt64(90000);
    frame.appendInt64(87000);
    frame.appendSize(QSize(1, 90000));
    frame.appendByteArray(QByteArray());
    return frame.toByteArray();
}

TEST(VideoFrameMessages, ReadingRules)
{
    // The svcText below is what this sample prints: three layers at an original size of 1280x720.
    const SvcVideoFrame svc = media_message_samples::sampleSvcVideoFrame(4);
    const QString svcText = QStringLiteral(
        "SvcVideoFrame[m_sequenceNumber=42, m_isKeyFrame=true, m_layers.size()=3, m_originalSize=QSize[1280x720]]");
    // A null SVC frame prints Qt's default invalid QSize of -1x-1.
    const QString nullSvcText = QStringLiteral(
        "SvcVideoFrame[m_sequenceNumber=0, m_isKeyFrame=false, m_layers.size()=0, m_originalSize=QSize[-1x-1]]");
    const KestroVideoFrame video = media_message_samples::sampleVideoFrame(6);
    const QString nullVideoText = KestroVideoFrame().toString();
    // The plain sample frame re-encoded without its last element. EXPECT_TRUE inside the lambda
    // reports a parse failure without ending the test before the table is built.
    const QByteArray cutVideo = [&] {
        ArgList frame;
        EXPECT_TRUE(ArgList::fromByteArray(videoBytes(video), &frame));
        frame.removeLast();
        return frame.toByteArray();
    }();
    // The String and Int32 rows show that a slot of the wrong type fails the read instead of being
    // converted.
    const Row rows[] = {
        // TransmitSvcVideoFrameRequest: the frame decoded whole or the message is null.
        {"svc request", readerOf<TransmitSvcVideoFrameRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(svcBytes(svc)); }), false,
         QStringLiteral("TransmitSvcVideoFrameRequest[requestId()=5, m_svcVideoFrame=%1]").arg(svcText)},
        {"svc request with an empty frame", readerOf<TransmitSvcVideoFrameRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("TransmitSvcVideoFrameRequest[requestId()=5, m_svcVideoFrame=%1]").arg(nullSvcText)},
        {"svc request whose frame declares 2 layers and holds 1", readerOf<TransmitSvcVideoFrameRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(svcBytesDeclaringLayers(2)); }), true,
         QStringLiteral("TransmitSvcVideoFrameRequest[Null]"), "Wrong args:"},
        {"svc request whose frame declares 2^31-1 layers", readerOf<TransmitSvcVideoFrameRequest>(),
         argsOf([](ArgList *a) {
             // With a count of 2^31-1 against the one layer present, the row still expects a null
             // message, as it does with a count of 2.
             a->appendInt32(5); a->appendByteArray(svcBytesDeclaringLayers(std::numeric_limits<qint32>::max()));
         }),
         true, QStringLiteral("TransmitSvcVideoFrameRequest[Null]"), "Wrong args:"},
        {"svc request whose frame is no list", readerOf<TransmitSvcVideoFrameRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("\x06\x01"); }), true,
         QStringLiteral("TransmitSvcVideoFrameRequest[Null]"), "Wrong args:"},
        {"svc request whose frame is a String", readerOf<TransmitSvcVideoFrameRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("frame")); }), true,
         QStringLiteral("TransmitSvcVideoFrameRequest[Null]"), "Wrong args:"},
        // TransmitSvcVideoFrameResponse: no error on the wire.
        {"svc response", readerOf<TransmitSvcVideoFrameResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(1700000000123); }), false,
         QStringLiteral("TransmitSvcVideoFrameResponse[m_requestId=5, m_error=%1, "
                        "m_serverUtcTimestampInMillis=1700000000123]")
             .arg(kNoErrorText)},
        {"svc response followed by an error", readerOf<TransmitSvcVideoFrameResponse>(), argsOf([](ArgList *a) {
             // The error bytes after the timestamp are not read. The text keeps NoError, and the
             // written-back list holds only the id and the timestamp.
             a->appendInt32(5); a->appendInt64(7);
             a->appendByteArray(ResponseError(QStringLiteral("late")).toByteArray());
         }),
         false,
         QStringLiteral("TransmitSvcVideoFrameResponse[m_requestId=5, m_error=%1, m_serverUtcTimestampInMillis=7]")
             .arg(kNoErrorText),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(7); })},
        {"svc response of the request id alone", readerOf<TransmitSvcVideoFrameResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("TransmitSvcVideoFrameResponse[Null, m_serverUtcTimestampInMillis=0]"), "Wrong args:"},
        // SvcVideoFrameEvent and its confirmation.
        {"svc event", readerOf<SvcVideoFrameEvent>(), argsOf([&](ArgList *a) {
             // The event id and sender are Int64. The next rows show that a cut frame or an Int32
             // id makes the whole event null.
             a->appendInt64(88); a->appendInt64(4); a->appendByteArray(svcBytes(svc));
         }),
         false,
         QStringLiteral("SvcVideoFrameEvent[m_svcVideoFrameEventId=88, m_senderUserId=4, m_svcVideoFrame=%1]")
             .arg(svcText)},
        {"svc event with an empty frame", readerOf<SvcVideoFrameEvent>(), argsOf([](ArgList *a) {
             // Empty frame bytes give a readable event with a null frame, unlike the cut frame in
             // the next row.
             a->appendInt64(88); a->appendInt64(4); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("SvcVideoFrameEvent[m_svcVideoFrameEventId=88, m_senderUserId=4, m_svcVideoFrame=%1]")
             .arg(nullSvcText)},
        {"svc event whose frame lacks its size", readerOf<SvcVideoFrameEvent>(), argsOf([&](ArgList *a) {
             a->appendInt64(88); a->appendInt64(4);
             ArgList frame;
             // Decoding, dropping the last element and re-encoding leaves the frame without its
             // trailing original size, which the reader treats as a broken frame.
             EXPECT_TRUE(ArgList::fromByteArray(svcBytes(svc), &frame));
             frame.removeLast();
             a->appendByteArray(frame.toByteArray());
         }),
         true, QStringLiteral("SvcVideoFrameEvent[Null]"), "Wrong args:"},
        {"svc event whose id is an Int32", readerOf<SvcVideoFrameEvent>(), argsOf([&](ArgList *a) {
             a->appendInt32(88); a->appendInt64(4); a->appendByteArray(svcBytes(svc));
         }),
         true, QStringLiteral("SvcVideoFrameEvent[Null]"), "Wrong args:"},
        {"confirmation with one more", readerOf<SvcVideoFrameEventConfirmationCommand>(),
         argsOf([](ArgList *a) { a->appendInt64(88); a->appendInt64(1700000000456); a->appendInt64(1); }), false,
         QStringLiteral("SvcVideoFrameEventConfirmationCommand[m_svcVideoFrameEventId=88, "
                        "m_clientUtcTimestampInMillis=1700000000456]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt64(88); a->appendInt64(1700000000456); })},
        {"confirmation without time", readerOf<SvcVideoFrameEventConfirmationCommand>(),
         argsOf([](ArgList *a) { a->appendInt64(88); }), true,
         QStringLiteral("SvcVideoFrameEventConfirmationCommand[Null]"), "Wrong args:"},
        // TransmitVideoFrameRequest, TransmitVideoFrameResponse, VideoFrameEvent.
        {"video request", readerOf<TransmitVideoFrameRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(videoBytes(video)); }), false,
         QStringLiteral("TransmitVideoFrameRequest[requestId()=5, m_videoFrame=%1]").arg(video.toString())},
        {"video request with an empty frame", readerOf<TransmitVideoFrameRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("TransmitVideoFrameRequest[requestId()=5, m_videoFrame=%1]").arg(nullVideoText)},
        {"video request of format 9", readerOf<TransmitVideoFrameRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(videoBytesWithFormat(9)); }), false,
         QStringLiteral("TransmitVideoFrameRequest[requestId()=5, m_videoFrame=KestroVideoFrame[m_videoCodingFormat.name()="
                        "Undefined, m_encodedData.size()=4, m_streamIndex=1, m_isKeyFrame=false, m_duration=3000, "
                        "m_presentationTimestamp=90000, m_decompressionTimestamp=87000, "
                        "m_timestampsTimeBase=QSize[1x90000], m_auxiliaryData.size()=0]]"),
         "Unexpected intValue: 9",
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(videoBytesWithFormat(0)); }), "Wrong args:"},
        {"video request whose frame lacks its last element", readerOf<TransmitVideoFrameRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(cutVideo); }), true,
         QStringLiteral("TransmitVideoFrameRequest[Null]"), "Wrong args:"},
        {"video response followed by an error", readerOf<TransmitVideoFrameResponse>(), argsOf([](ArgList *a) {
             // As with the SVC response, trailing error bytes are ignored and not written back.
             a->appendInt32(7); a->appendByteArray(ResponseError(QStringLiteral("late")).toByteArray());
         }),
         false, QStringLiteral("TransmitVideoFrameResponse[m_requestId=7, m_error=%1]").arg(kNoErrorText), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(7); })},
        {"video response of nothing", readerOf<TransmitVideoFrameResponse>(), ArgList(), true,
         QStringLiteral("TransmitVideoFrameResponse[Null]"), "Wrong args:"},
        {"video event", readerOf<VideoFrameEvent>(),
         argsOf([&](ArgList *a) { a->appendInt64(4); a->appendByteArray(videoBytes(video)); }), false,
         QStringLiteral("VideoFrameEvent[m_senderUserId=4, m_videoFrame=%1]").arg(video.toString())},
        {"video event with an empty frame", readerOf<VideoFrameEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(4); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("VideoFrameEvent[m_senderUserId=4, m_videoFrame=%1]").arg(nullVideoText)},
        {"video event whose frame is no list", readerOf<VideoFrameEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(4); a->appendByteArray("\x08\x01\x02"); }), true,
         QStringLiteral("VideoFrameEvent[Null]"), "Wrong args:"},
        {"video event whose sender is an Int32", readerOf<VideoFrameEvent>(),
         argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(videoBytes(video)); }), true,
         QStringLiteral("VideoFrameEvent[Null]"), "Wrong args:"},
        // CameraSnapshotBroadcast: the image as its size.
        {"snapshot", readerOf<CameraSnapshotBroadcast>(),
         argsOf([](ArgList *a) { a->appendInt64(4); a->appendByteArray("image"); }), false,
         QStringLiteral("CameraSnapshotBroadcast[m_userId=4, m_cameraSnapshotImageData.size()=5]")},
        {"snapshot whose image is a String", readerOf<CameraSnapshotBroadcast>(),
         argsOf([](ArgList *a) { a->appendInt64(4); a->appendString(QStringLiteral("image")); }), true,
         QStringLiteral("CameraSnapshotBroadcast[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(VideoFrameMessages, WhatTravels)
{
    // Exact bytes: the SVC response's form begins with the same bytes as the plain response's and
    // adds its timestamp after them.
    EXPECT_EQ(TransmitVideoFrameResponse(7).toArgs().toByteArray(), QByteArray::fromHex("0607000000"));
    EXPECT_EQ(TransmitSvcVideoFrameResponse(7, 9).toArgs().toByteArray(),
              QByteArray::fromHex("0607000000" "080900000000000000"));
    // A request holding a null frame still has one fixed wire form, compared byte for byte.
    EXPECT_EQ(TransmitSvcVideoFrameRequest(5, SvcVideoFrame()).toArgs().toByteArray(),
              QByteArray::fromHex("0605000000" "1800000000"));

    // A round trip of the default sample through toArgs and fromArgs, checking that each layer's
    // data and frame size survive at its index.
    const TransmitSvcVideoFrameRequest svc =
        TransmitSvcVideoFrameRequest::fromArgs(TransmitSvcVideoFrameRequest(5, media_message_samples::sampleSvcVideoFrame()).toArgs());
    ASSERT_EQ(svc.svcVideoFrame().layers().size(), 3);
    EXPECT_EQ(svc.svcVideoFrame().layers().at(2).encodedData(), QByteArray(200, 'c'));
    EXPECT_EQ(svc.svcVideoFrame().layers().at(1).frameSize(), QSize(640, 360));

    const TransmitSvcVideoFrameRequest empty = TransmitSvcVideoFrameRequest::fromArgs(
        argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }));
    // Empty frame bytes leave the request non-null with a null frame inside, and the plain frame
    // request below behaves the same way.
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.svcVideoFrame().isNull());
    EXPECT_TRUE(TransmitVideoFrameRequest::fromArgs(
                    argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }))
                    .videoFrame()
                    .isNull());

    // The sample frame survives the event's round trip with its data, coding format and auxiliary
    // data intact.
    const VideoFrameEvent event =
        VideoFrameEvent::fromArgs(VideoFrameEvent(4, media_message_samples::sampleVideoFrame()).toArgs());
    EXPECT_EQ(event.videoFrame().encodedData(), QByteArray(600, 'v'));
    EXPECT_EQ(event.videoFrame().videoCodingFormat(), VideoCodingFormat::H264);
    // The length 4 is given because the data holds a zero byte, which would end a plain C string
    // early.
    EXPECT_EQ(event.videoFrame().auxiliaryData(), QByteArray("\x01\x64\x00\x1f", 4));

    // The snapshot's text gives the image's size, never its bytes.
    const CameraSnapshotBroadcast snapshot(4, QByteArray("secret-image"));
    EXPECT_EQ(snapshot.toString(), QStringLiteral("CameraSnapshotBroadcast[m_userId=4, m_cameraSnapshotImageData.size()=12]"));
    // A default-constructed message prints only Null, without its fields.
    EXPECT_EQ(SvcVideoFrameEvent().toString(), QStringLiteral("SvcVideoFrameEvent[Null]"));
    // A default SVC response carries a default ResponseError.
    EXPECT_EQ(TransmitSvcVideoFrameResponse().error(), ResponseError());
}

} // namespace client_server_protocol::video_frame_messages_test
