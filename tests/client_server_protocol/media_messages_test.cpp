/*
 * Checks the media message classes against the samples of media_message_samples.h. Filled samples
 * must read back unchanged through their own reader, the byte decoder and clone. Null samples must
 * stay null and print recognisable text. Incompressible types must encode the same bytes with or
 * without compression, and refused requests must yield the right error response or none.
 */
#include "media_message_samples.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QtCore/QtEndian>

#include <memory>

namespace client_server_protocol::media_messages_test {

// Every sample reads back through its own fromArgs, through the decoder in
// both byte forms, and as a clone, to the same class, arguments and text,
// without a log line.
TEST(MediaMessages, RoundTrips)
{
    for (const media_message_samples::Sample &sample : media_message_samples::filledSamples()) {
        const NetworkMessage &message = *sample.message;
        SCOPED_TRACE(message.toString().toStdString());
        LogCapture log;
        ASSERT_FALSE(message.isNull());
        // This gives the reference bytes that the reader, decoder and clone results are all
        // compared with.
        const QByteArray args = message.toArgs().toByteArray();

        const std::shared_ptr<NetworkMessage> read = sample.fromArgs(message.toArgs());
        EXPECT_FALSE(read->isNull());
        EXPECT_EQ(read->toArgs().toByteArray(), args);
        EXPECT_EQ(read->toString(), message.toString());

        // For compressible types above the threshold, the true form is the compressed one, so both
        // decoder paths run.
        for (bool allowCompression : {false, true}) {
            const std::unique_ptr<NetworkMessage> decoded(
                NetworkMessage::createFromByteArray(message.toByteArray(allowCompression)));
            ASSERT_TRUE(decoded);
            // The decoder returns a base pointer, so className checks the concrete class; equal
            // argument bytes alone would miss a decode into a different class.
            EXPECT_EQ(network_message_samples::className(*decoded), network_message_samples::className(message));
            EXPECT_EQ(decoded->toArgs().toByteArray(), args);
            EXPECT_EQ(decoded->toString(), message.toString());
        }

        const std::unique_ptr<NetworkMessage> copy(message.clone());
        ASSERT_TRUE(copy);
        EXPECT_EQ(network_message_samples::className(*copy), network_message_samples::className(message));
        EXPECT_EQ(copy->toArgs().toByteArray(), args);
        EXPECT_EQ(copy->toString(), message.toString());
        // Any log line written while this sample is handled fails the test, and the captured lines
        // are shown in the failure text.
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(MediaMessages, NullMessagesCloneAndPrint)
{
    for (const media_message_samples::Sample &sample : media_message_samples::nullSamples()) {
        const NetworkMessage &message = *sample.message;
        SCOPED_TRACE(message.type().name().toStdString());
        LogCapture log;
        EXPECT_TRUE(message.isNull());
        // The text must start with the type name and an opening bracket; either null marker below
        // passes.
        EXPECT_TRUE(message.toString().startsWith(message.type().name() + QLatin1Char('[')));
        EXPECT_TRUE(message.toString().contains(QStringLiteral("Null"))
                    || message.toString().contains(QStringLiteral("isNull()=true")));
        const std::unique_ptr<NetworkMessage> copy(message.clone());
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->isNull());
        EXPECT_EQ(copy->toArgs().toByteArray(), message.toArgs().toByteArray());
        EXPECT_EQ(copy->toString(), message.toString());
        EXPECT_TRUE(log.messages().isEmpty());
    }
}

// The media payloads travel plain whatever their size; the other types of
// this set compress above 256 argument bytes like any other message.
TEST(MediaMessages, MediaPayloadsAreNeverCompressed)
{
    // This counts the samples whose type is not compressible; the total is pinned at nine, so a
    // type that changes its compressibility fails the test.
    int neverCompressed = 0;
    for (const media_message_samples::Sample &sample : media_message_samples::filledSamples()) {
        const NetworkMessage &message = *sample.message;
        if (message.type().isCompressible())
            continue;
        ++neverCompressed;
        SCOPED_TRACE(message.type().name().toStdString());
        // Without this check, equal encodings could come from a payload under the threshold rather
        // than from the type.
        ASSERT_GT(message.toArgs().toByteArray().size(), 256);
        const QByteArray bytes = message.toByteArray(true);
        // The first two bytes must be the plain type number in little-endian order.
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData()), quint16(message.type().toInt()));
        EXPECT_EQ(bytes, message.toByteArray(false));
    }
    EXPECT_EQ(neverCompressed, 9);
    // A 300-byte payload, just above the threshold, must still start with the plain type bytes.
    EXPECT_EQ(AudioFrameEvent(1, 1, QByteArray(300, 'a')).toByteArray(true).left(2), QByteArray::fromHex("a200"));
    EXPECT_EQ(TransmitAudioFrameCommand(QByteArray(300, 'a')).toByteArray(true).left(2), QByteArray::fromHex("a100"));
    // NudgeEvent stays compressible, so the rule depends on the type, not on the media set as a
    // whole.
    EXPECT_EQ(NudgeEvent(1, 2).type().isCompressible(), true);
}

TEST(MediaMessages, RefusedRequestsGetTheirOwnResponse)
{
    const ResponseError denied(QStringLiteral("Permission denied."));
    const struct
    {
        std::shared_ptr<Request> request;
        int responseType;
    } cases[] = {
        {std::make_shared<StartCallRequest>(17, QByteArray("c"), 1, 2), 215},
        {std::make_shared<EndCallRequest>(17, QByteArray("c")), 217},
        {std::make_shared<AcceptCallRequest>(17, QByteArray("c")), 219},
        {std::make_shared<SetVoIPDeviceTokenRequest>(17, QStringLiteral("t")), 224},
        {std::make_shared<SendNudgeRequest>(17, 1, FlatSet<qint64>{2}), 230},
        {std::make_shared<SetUserIntercomSummaryRequest>(17, FlatSet<qint64>(), FlatSet<qint64>(), FlatSet<qint64>(),
                                                         FlatSet<qint64>()),
         273},
        {std::make_shared<SendScreenVideoFrameRequest>(17, 1, QByteArray("f")), 246},
        {std::make_shared<SetRemoteControlEnabledRequest>(17, 1, FlatSet<qint64>{2}), 262},
    };
    // For each request, createErrorResponse must build the response class given by responseType,
    // carrying request id 17 and the given error.
    for (const auto &c : cases) {
        const QSharedPointer<Response> response = NetworkMessage::createErrorResponse(*c.request, denied);
        ASSERT_FALSE(response.isNull()) << c.responseType;
        EXPECT_EQ(response->type().toInt(), c.responseType);
        EXPECT_EQ(response->requestId(), 17);
        EXPECT_EQ(response->error(), denied);
    }
    // createErrorResponse returns a null pointer for these four requests.
    EXPECT_TRUE(NetworkMessage::createErrorResponse(UserIntercomSummariesRequest(17), denied).isNull());
    EXPECT_TRUE(NetworkMessage::createErrorResponse(KeyFrameForScreenSharingRequiredRequest(17, 1, 2), denied).isNull());
    EXPECT_TRUE(NetworkMessage::createErrorResponse(TransmitSvcVideoFrameRequest(17, SvcVideoFrame()), denied).isNull());
    EXPECT_TRUE(NetworkMessage::createErrorResponse(TransmitVideoFrameRequest(17, KestroVideoFrame()), denied).isNull());
}

} // namespace client_server_protocol::media_messages_test
