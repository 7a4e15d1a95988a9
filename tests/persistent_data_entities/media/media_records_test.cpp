/*
 * Checks the null state and the debug text of four value records: server health figures, a user's
 * intercom summary, and two kinds of video frame. Each test builds a null object with the default
 * constructor and checks the sentinel values its getters return. It then builds a filled object
 * and compares toString() against the full expected text. That text fixes both the constructor's
 * argument order and the printed field order, and it shows doubles printed with six significant
 * digits and byte payloads printed as sizes only.
 */
#include "persistent_data_entities/health/kestro_server_health.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/media/kestro_video_frame.h"
#include "persistent_data_entities/media/svc_video_frame.h"

#include "log_capture.h"

#include <gtest/gtest.h>

TEST(KestroServerHealth, NullRecordAndDebugText)
{
    // A default-constructed record reports isNull() and zero from its numeric getters, and
    // toString() prints only the Null marker instead of the fields.
    const KestroServerHealth null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.freeRamInBytes(), 0);
    EXPECT_EQ(null.cpuUsageByMainThreadInPercents(), 0.0);
    EXPECT_EQ(null.toString(), QStringLiteral("KestroServerHealth[Null]"));

    // The fifteen arguments map, in order, to the fields printed below, so this line and the
    // expected text must change together. The negative last value is stored and printed as given.
    const KestroServerHealth health(1000, 1700000000000, 500000000000, 1024, 2048, 16000000000, 8000000000,
                                    123456789, 12.5, 1.0 / 3.0, 0.000012345678, 0, 0, 7, -1);
    EXPECT_FALSE(health.isNull());
    EXPECT_EQ(health.cpuUsageByCurrentProcessInPercents(), 1.0 / 3.0);
    EXPECT_EQ(health.udpDataOutputInBytesPerSecond(), -1);
    // Doubles print with six significant digits: 1.0 / 3.0 becomes 0.333333 and 0.000012345678
    // becomes 1.23457e-05, while the getter checked above still returns the exact value.
    EXPECT_EQ(health.toString(),
              QStringLiteral("KestroServerHealth[m_serverUptimeInMillis=1000, m_samplingTimestampInMillis=1700000000000, "
                             "m_totalDiskSpaceInBytes=500000000000, m_diskSpaceUsedByDatabaseInBytes=1024, "
                             "m_diskSpaceUsedByAttachmentsInBytes=2048, m_totalRamInBytes=16000000000, "
                             "m_freeRamInBytes=8000000000, m_ramUsedByCurrentProcessInBytes=123456789, "
                             "m_totalCpuUsageInPercents=12.5, m_cpuUsageByCurrentProcessInPercents=0.333333, "
                             "m_cpuUsageByMainThreadInPercents=1.23457e-05, m_tcpDataInputInBytesPerSecond=0, "
                             "m_tcpDataOutputInBytesPerSecond=0, m_udpDataInputInBytesPerSecond=7, "
                             "m_udpDataOutputInBytesPerSecond=-1]"));
}

TEST(UserIntercomSummary, ComparisonAndDebugText)
{
    // The four peer lists are, in order, audio received, audio streamed, camera received and
    // camera streamed; an empty IntercomPeers prints as an empty room set.
    const UserIntercomSummary summary(4, IntercomPeers({1, 2}), IntercomPeers(), IntercomPeers({3}),
                                      IntercomPeers());
    EXPECT_EQ(summary.toString(),
              QStringLiteral("UserIntercomSummary[m_userId=4, m_peersToReceiveAudioFrom=IntercomPeers[m_roomIds={1,2}], "
                             "m_peersToStreamAudioTo=IntercomPeers[m_roomIds={}], "
                             "m_peersToReceiveCameraFrom=IntercomPeers[m_roomIds={3}], "
                             "m_peersToStreamCameraTo=IntercomPeers[m_roomIds={}]]"));
    // != compares the user id and all four lists, and each of the checks below changes just one of
    // them.
    EXPECT_FALSE(summary != UserIntercomSummary(4, IntercomPeers({1, 2}), IntercomPeers(), IntercomPeers({3}),
                                                IntercomPeers()));
    // Same rooms in another order are other peers.
    EXPECT_TRUE(summary != UserIntercomSummary(4, IntercomPeers({2, 1}), IntercomPeers(), IntercomPeers({3}),
                                               IntercomPeers()));
    // Only the last list differs here, so a change in any list position is noticed, not just in
    // the first.
    EXPECT_TRUE(summary != UserIntercomSummary(4, IntercomPeers({1, 2}), IntercomPeers(), IntercomPeers({3}),
                                               IntercomPeers({3})));
    EXPECT_TRUE(summary != UserIntercomSummary(5, IntercomPeers({1, 2}), IntercomPeers(), IntercomPeers({3}),
                                               IntercomPeers()));
    // A default-constructed summary differs from one built from user id zero and empty lists, so
    // the null state is kept apart from the field values, while two null summaries compare equal.
    EXPECT_TRUE(UserIntercomSummary() != UserIntercomSummary(0, {}, {}, {}, {}));
    EXPECT_FALSE(UserIntercomSummary() != UserIntercomSummary());
    EXPECT_EQ(UserIntercomSummary().toString(), QStringLiteral("UserIntercomSummary[Null]"));
}

TEST(VideoFrames, NullValuesAndDebugTexts)
{
    // A null SVC frame reports an original size of -1 by -1 and no layers.
    const SvcVideoFrame nullSvc;
    EXPECT_TRUE(nullSvc.isNull());
    EXPECT_EQ(nullSvc.originalSize(), QSize(-1, -1));
    EXPECT_TRUE(nullSvc.layers().isEmpty());

    // Each layer carries its own frame size, an integer value and its encoded bytes; the frame's
    // debug text shows only the layer count, not the layers themselves.
    const SvcVideoFrame svc(17, true,
                            {SvcVideoFrameLayer(QSize(320, 180), 5, "abc"), SvcVideoFrameLayer(QSize(640, 360), 6, "de")},
                            QSize(640, 360));
    EXPECT_EQ(svc.layers().at(1).frameSize(), QSize(640, 360));
    EXPECT_EQ(svc.layers().at(0).value(), 5);
    EXPECT_EQ(svc.layers().at(0).encodedData(), QByteArray("abc"));
    EXPECT_EQ(svc.toString(), QStringLiteral("SvcVideoFrame[m_sequenceNumber=17, m_isKeyFrame=true, m_layers.size()=2, "
                                             "m_originalSize=QSize[640x360]]"));

    // A null frame uses Undefined for the coding format, -1 for the stream index and both
    // timestamps, and -1 by -1 for the time base.
    const KestroVideoFrame nullFrame;
    EXPECT_TRUE(nullFrame.isNull());
    EXPECT_EQ(nullFrame.videoCodingFormat(), VideoCodingFormat::Undefined);
    EXPECT_EQ(nullFrame.streamIndex(), -1);
    EXPECT_EQ(nullFrame.presentationTimestamp(), -1);
    EXPECT_EQ(nullFrame.decompressionTimestamp(), -1);
    EXPECT_EQ(nullFrame.timestampsTimeBase(), QSize(-1, -1));

    // Arguments run: coding format, encoded data, stream index, key-frame flag, duration,
    // presentation timestamp, decompression timestamp, time base and auxiliary data.
    const KestroVideoFrame frame(VideoCodingFormat::VP9, QByteArray(100, 'x'), 2, true, 33, 1000, 990, QSize(1, 90000),
                                 "aux");
    // Payloads print as sizes only: 100 bytes of encoded data and 3 for the auxiliary string.
    EXPECT_EQ(frame.toString(),
              QStringLiteral("KestroVideoFrame[m_videoCodingFormat.name()=VP9, m_encodedData.size()=100, "
                             "m_streamIndex=2, m_isKeyFrame=true, m_duration=33, m_presentationTimestamp=1000, "
                             "m_decompressionTimestamp=990, m_timestampsTimeBase=QSize[1x90000], "
                             "m_auxiliaryData.size()=3]"));
}
