/*
 * Tests SvcVideoFrameSerializer and VideoFrameSerializer, which write frames as typed ArgList
 * element lists. A null frame writes empty bytes, and empty bytes read as a null frame. A layered
 * frame has three leading elements, a Size, Int32 and ByteArray for each layer, and one closing
 * Size. Its declared layer count must match the layers actually present. A Kestro frame is nine
 * elements whose unknown coding format reads as Undefined. Every failed read leaves the target
 * frame unchanged.
 */
#include "client_server_protocol/impl/svc_video_frame_serializer.h"
#include "client_server_protocol/impl/video_frame_serializer.h"

#include "codec_test_records.h"
#include "log_capture.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <gtest/gtest.h>

namespace video_frame_serializers_test {

using client_server_protocol_impl::SvcVideoFrameSerializer;
using client_server_protocol_impl::VideoFrameSerializer;
using namespace codec_test_records;

std::string frameTypes(const QByteArray &bytes)
{
    return elementTypes(bytes).join(QLatin1Char(',')).toStdString();
}

TEST(SvcVideoFrameSerializer, RoundTripWithAnyNumberOfLayers)
{
    // Each layer adds three elements to the four fixed ones: 0 layers give 4 elements and 3 layers
    // give 13.
    for (int layerCount : {0, 1, 3}) {
        const SvcVideoFrame frame = sampleSvcVideoFrame(layerCount);
        const QByteArray bytes = SvcVideoFrameSerializer::toByteArray(frame);
        EXPECT_EQ(elementTypes(bytes).size(), 4 + 3 * layerCount);
        SvcVideoFrame read;
        ASSERT_TRUE(SvcVideoFrameSerializer::fromByteArray(bytes, &read)) << layerCount;
        EXPECT_EQ(fieldsOf(read).toStdString(), fieldsOf(frame).toStdString());
    }
    EXPECT_EQ(frameTypes(SvcVideoFrameSerializer::toByteArray(sampleSvcVideoFrame(0))), "Int32,Bool,Int32,Size");
    EXPECT_EQ(frameTypes(SvcVideoFrameSerializer::toByteArray(sampleSvcVideoFrame(2))),
              "Int32,Bool,Int32,Size,Int32,ByteArray,Size,Int32,ByteArray,Size");

    // A null frame writes no bytes. Reading empty bytes succeeds and resets a filled frame to the
    // null frame.
    EXPECT_TRUE(SvcVideoFrameSerializer::toByteArray(SvcVideoFrame()).isEmpty());
    SvcVideoFrame read = sampleSvcVideoFrame();
    ASSERT_TRUE(SvcVideoFrameSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
    EXPECT_EQ(fieldsOf(read).toStdString(), fieldsOf(SvcVideoFrame()).toStdString());
}

TEST(VideoFrameSerializer, RoundTripOfNineElements)
{
    const KestroVideoFrame frame = sampleKestroVideoFrame();
    const QByteArray bytes = VideoFrameSerializer::toByteArray(frame);
    // The Int8 first element is the coding format, as the next test shows.
    EXPECT_EQ(frameTypes(bytes), "Int8,ByteArray,Int32,Bool,Int64,Int64,Int64,Size,ByteArray");
    KestroVideoFrame read;
    ASSERT_TRUE(VideoFrameSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(fieldsOf(read).toStdString(), fieldsOf(frame).toStdString());

    EXPECT_TRUE(VideoFrameSerializer::toByteArray(KestroVideoFrame()).isEmpty());
    read = frame;
    ASSERT_TRUE(VideoFrameSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
    EXPECT_EQ(fieldsOf(read).toStdString(), fieldsOf(KestroVideoFrame()).toStdString());
}

TEST(VideoFrameSerializer, UnknownCodingFormatReadsAsUndefined)
{
    ArgList args;
    // Format 9 is no known value. It reads as Undefined and the read succeeds with the rest of the
    // frame, which is not null.
    args.appendInt8(9);
    args.appendByteArray(QByteArray("data"));
    args.appendInt32(2);
    args.appendBool(true);
    args.appendInt64(1);
    args.appendInt64(2);
    args.appendInt64(3);
    args.appendSize(QSize(1, 1000));
    args.appendByteArray(QByteArray());
    KestroVideoFrame read;
    ASSERT_TRUE(VideoFrameSerializer::fromByteArray(args.toByteArray(), &read));
    EXPECT_EQ(read.videoCodingFormat(), VideoCodingFormat::Undefined);
    EXPECT_EQ(read.encodedData(), QByteArray("data"));
    EXPECT_FALSE(read.isNull());
}

// Builds layered-frame bytes whose count element says claimedLayers while
// presentLayers are really there.
QByteArray layeredFrameBytes(qint32 claimedLayers, int presentLayers)
{
    ArgList args;
    args.appendInt32(1);
    args.appendBool(false);
    args.appendInt32(claimedLayers);
    for (int k = 0; k < presentLayers; ++k) {
        args.appendSize(QSize(16, 16));
        args.appendInt32(k);
        args.appendByteArray(QByteArray(4, 'k'));
    }
    // The closing Size follows the layers, so when fewer layers are present than claimed, the
    // reader finds this Size or the end where the next layer's elements should be.
    args.appendSize(QSize(16, 16));
    return args.toByteArray();
}

TEST(SvcVideoFrameSerializer, LayerCountMustMatchTheLayersPresent)
{
    LogCapture log;
    const SvcVideoFrame before = sampleSvcVideoFrame();
    SvcVideoFrame read = before;
    // Three layers are claimed but two are present, so the read fails.
    EXPECT_FALSE(SvcVideoFrameSerializer::fromByteArray(layeredFrameBytes(3, 2), &read));
    // A count near the top of the range is only a loop bound: nothing is set
    // aside for it, and the frame fails at the first missing layer.
    EXPECT_FALSE(SvcVideoFrameSerializer::fromByteArray(layeredFrameBytes(2147483647, 2), &read));
    // Neither failed read touched the frame.
    EXPECT_EQ(fieldsOf(read).toStdString(), fieldsOf(before).toStdString());

    // A count of 0 or below reads no layer.
    ASSERT_TRUE(SvcVideoFrameSerializer::fromByteArray(layeredFrameBytes(-5, 0), &read));
    EXPECT_TRUE(read.layers().isEmpty());
    // The read succeeds when the count matches the layers present.
    ASSERT_TRUE(SvcVideoFrameSerializer::fromByteArray(layeredFrameBytes(2, 2), &read));
    EXPECT_EQ(read.layers().size(), 2);
    // None of these reads, including the two failures, wrote anything to the log.
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(SvcVideoFrameSerializer, LayerDataOfAnotherTypeFails)
{
    ArgList args;
    args.appendInt32(1);
    args.appendBool(true);
    args.appendInt32(1);
    args.appendSize(QSize(2, 2));
    args.appendInt32(0);
    // A String where a layer's ByteArray belongs fails the read, and the frame keeps its previous
    // fields.
    args.appendString(QStringLiteral("not bytes"));
    args.appendSize(QSize(2, 2));
    const SvcVideoFrame before = sampleSvcVideoFrame();
    SvcVideoFrame read = before;
    EXPECT_FALSE(SvcVideoFrameSerializer::fromByteArray(args.toByteArray(), &read));
    EXPECT_EQ(fieldsOf(read).toStdString(), fieldsOf(before).toStdString());
}

} // namespace video_frame_serializers_test
