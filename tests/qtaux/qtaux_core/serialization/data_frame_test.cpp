/*
 * Tests DataFrame, which wraps data in an 8-byte signature, a little-endian int32 length and an
 * int32 checksum. Its readFrom pulls one frame at a time off the front of a growing receive
 * buffer. The tests pin the exact bytes and the checksum definition. They also check that
 * incomplete input stays buffered, and that garbage, impossible lengths and bad checksums are
 * logged and skipped so the next good frame still comes out. Feeding the stream in chunks must
 * give the same frames as reading it whole.
 */
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include "log_capture.h"
#include "serialization_test_util.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

using namespace serialization_test;

namespace {

// The checksum as defined, one byte at a time.
qint32 referenceChecksum(const QByteArray &data)
{
    // Each byte is sign-extended first, so 0xff adds -1; unsigned arithmetic lets the multiply
    // wrap instead of overflowing. For "abc": 97, then 97*31+98=3105, then 3105*31+99=96354.
    quint32 h = 0;
    for (char c : data)
        h = h * 31u + quint32(qint32(qint8(c)));
    return qint32(h);
}

QByteArray header(qint32 dataLength, qint32 checksum)
{
    // Built by hand so a test can set any length and checksum, including ones DataFrame would
    // never write itself.
    return dataFrameSignature + int32Bytes(dataLength) + int32Bytes(checksum);
}

QByteArray frame(const QByteArray &data)
{
    return DataFrame(data).toByteArray();
}

// The 5 is the count of garbage bytes placed before the signature in the garbage test.
const QString kGarbageAt5 = QStringLiteral(
        "Data frame signature  \"XPDEVDF:\"  found at index 5  while expected at zero index. "
        "All previous data will be ignored.");

} // namespace

TEST(DataFrame, GoldenBytes)
{
    EXPECT_EQ(dataFrameSignature, QByteArray("XPDEVDF:"));
    // After the signature, 03 00 00 00 is the length and 62 78 01 00 is 96354, the checksum of
    // "abc".
    EXPECT_EQ(frame("abc"), hexBytes("58 50 44 45 56 44 46 3a 03 00 00 00 62 78 01 00 61 62 63"));
    // Empty data gives zero length and zero checksum, since the loop adds nothing to the starting
    // 0.
    EXPECT_EQ(frame(QByteArray()), dataFrameSignature + QByteArray(8, '\0'));
    // 0xff counts as -1.
    EXPECT_EQ(frame(QByteArray(1, '\xff')), header(1, -1) + QByteArray(1, '\xff'));

    // A default frame is null, while one built from an empty array is not: null means no frame,
    // not empty data.
    const DataFrame null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.data().isEmpty());
    const DataFrame empty{QByteArray()};
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(DataFrame("xyz").data(), QByteArray("xyz"));
}

TEST(DataFrame, ChecksumMatchesTheByteByByteDefinition)
{
    // A fixed seed keeps the bytes identical across runs; bounded(256) yields bytes of 0x80 and
    // above, which exercise the sign extension.
    QRandomGenerator random(1234);
    for (int size = 0; size < 70; ++size) {
        QByteArray data(size, Qt::Uninitialized);
        for (char &c : data)
            c = char(random.bounded(256));
        SCOPED_TRACE(size);
        EXPECT_EQ(frame(data), header(size, referenceChecksum(data)) + data);
    }
}

// Cases where nothing complete is there yet: the null frame, the buffer kept.
TEST(DataFrame, IncompleteInputStaysInTheBuffer)
{
    // Prefixes of the 19-byte frame: 8 is the bare signature, 15 ends inside the checksum, 16 is
    // the full header, and 18 is one data byte short.
    const QByteArray abc = frame("abc");
    // "XPDEVDF" is the signature minus its last byte; "abc" holds no signature but is under 8
    // bytes, and a buffer keeps up to 7 trailing bytes, so it stays whole.
    const QByteArray inputs[] = {
        QByteArray(),
        abc.left(8),
        abc.left(15),
        abc.left(16),
        abc.left(18),
        QByteArray("XPDEVDF"),
        QByteArray("abc"),
    };
    for (const QByteArray &input : inputs) {
        SCOPED_TRACE(input.toHex(' ').constData());
        LogCapture log;
        QByteArray buffer = input;
        // Nothing complete means a null frame, an unchanged buffer and no log line.
        EXPECT_TRUE(DataFrame::readFrom(&buffer).isNull());
        EXPECT_EQ(buffer, input);
        EXPECT_TRUE(log.entries().isEmpty());
    }
}

TEST(DataFrame, GarbageBeforeAFrameIsDroppedWithOneMessage)
{
    LogCapture log;
    // Five bytes sit before the signature, hence index 5 in the logged message.
    QByteArray buffer = QByteArray("12345") + frame("abc");
    const DataFrame result = DataFrame::readFrom(&buffer);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.data(), QByteArray("abc"));
    // The garbage and the frame are both consumed.
    EXPECT_TRUE(buffer.isEmpty());
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
    EXPECT_EQ(log.entries().first().message, kGarbageAt5);

    // Garbage before an incomplete frame goes too; the partial frame stays.
    log.clear();
    // The first ten bytes of the frame: the signature and part of the length field.
    buffer = QByteArray("12345") + frame("abc").left(10);
    EXPECT_TRUE(DataFrame::readFrom(&buffer).isNull());
    EXPECT_EQ(buffer, frame("abc").left(10));
    EXPECT_EQ(log.messages(), QStringList{kGarbageAt5});
}

TEST(DataFrame, ABufferWithoutSignatureKeepsOnlyWhatMayStartOne)
{
    LogCapture log;
    // With no signature anywhere, all but the last 7 bytes are dropped without a log line, since 7
    // bytes could start a signature split across reads.
    QByteArray buffer(1000, 'z');
    EXPECT_TRUE(DataFrame::readFrom(&buffer).isNull());
    EXPECT_EQ(buffer, QByteArray(7, 'z'));
    EXPECT_TRUE(log.entries().isEmpty());

    // A signature split over two chunks still opens the frame.
    const QByteArray abc = frame("abc");
    buffer = QByteArray(100, 'z') + abc.left(7);
    EXPECT_TRUE(DataFrame::readFrom(&buffer).isNull());
    EXPECT_EQ(buffer, abc.left(7));
    // The remaining bytes arrive and the frame is now whole.
    buffer += abc.mid(7);
    const DataFrame result = DataFrame::readFrom(&buffer);
    EXPECT_EQ(result.data(), QByteArray("abc"));
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(DataFrame, ImpossibleLengthsLoseOnlyTheSignature)
{
    struct Case
    {
        const char *name;
        qint32 dataLength;
        int maxDataLength;
    };
    // 8388609 is one above 8388608, the largest length the default accepts in the acceptance test
    // below.
    const Case cases[] = {
        {"negative", -1, DataFrame::kDefaultMaxDataLength},
        {"most negative", std::numeric_limits<qint32>::min(), DataFrame::kDefaultMaxDataLength},
        {"one above the default maximum", 8388609, DataFrame::kDefaultMaxDataLength},
        {"most positive", std::numeric_limits<qint32>::max(), DataFrame::kDefaultMaxDataLength},
        {"one above a given maximum", 11, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString lengthMessage = QStringLiteral("Invalid dataLength: %1").arg(c.dataLength);

        // Nothing behind it: the rest of the header is no frame.
        LogCapture log;
        // After the bad length only the signature is skipped; the 8 header bytes left hold no
        // signature, so only their last 7 remain, as with any garbage.
        QByteArray buffer = header(c.dataLength, 0);
        EXPECT_TRUE(DataFrame::readFrom(&buffer, c.maxDataLength).isNull());
        EXPECT_EQ(log.messages(), QStringList{lengthMessage});
        EXPECT_EQ(buffer, header(c.dataLength, 0).right(7));

        // A frame right behind it comes out of the same call.
        log.clear();
        // Once the bad signature is dropped, the good frame's signature sits at index 8, hence the
        // second log line.
        buffer = header(c.dataLength, 0) + frame("abc");
        const DataFrame result = DataFrame::readFrom(&buffer, c.maxDataLength);
        EXPECT_EQ(result.data(), QByteArray("abc"));
        EXPECT_TRUE(buffer.isEmpty());
        ASSERT_EQ(log.messages().size(), 2);
        EXPECT_EQ(log.messages().at(0), lengthMessage);
        EXPECT_TRUE(log.messages().at(1).contains(QStringLiteral("found at index 8 ")));
    }
}

// A peer that packs a damaged header into every few bytes gets a few log
// lines per call, not one per header.
TEST(DataFrame, ManyDamagedFramesInOneCallAreLoggedInFewLines)
{
    // Each round is a header with length -1 followed by a 19-byte frame whose checksum 1 is wrong,
    // so 10000 rounds hold 20000 damaged headers.
    QByteArray buffer;
    for (int i = 0; i < 10000; ++i)
        buffer += header(-1, 0) + header(3, 1) + "abc";
    buffer += frame("ok");
    LogCapture log;
    EXPECT_EQ(DataFrame::readFrom(&buffer).data(), QByteArray("ok"));
    EXPECT_TRUE(buffer.isEmpty());
    // Only 3 lines in all, the third saying there were more damaged frames.
    ASSERT_EQ(log.messages().size(), 3);
    EXPECT_TRUE(log.messages().at(2).contains(QStringLiteral("more damaged frames"))) << log.messages().at(2).toStdString();
}

TEST(DataFrame, LengthsUpToTheMaximumAreAccepted)
{
    // 8388608 bytes, exactly the default maximum, is read in one call.
    const QByteArray big(8388608, 'q');
    QByteArray buffer = frame(big);
    const DataFrame result = DataFrame::readFrom(&buffer);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.data(), big);
    EXPECT_TRUE(buffer.isEmpty());

    buffer = frame("0123456789");
    // A frame of exactly the given maximum of 10 is still read.
    EXPECT_EQ(DataFrame::readFrom(&buffer, 10).data(), QByteArray("0123456789"));

    // Empty data is a frame, and its checksum must be 0.
    buffer = header(0, 0);
    const DataFrame empty = DataFrame::readFrom(&buffer);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.data().isEmpty());
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(DataFrame, AFrameWithAWrongChecksumIsDroppedAndTheNextOneRead)
{
    // 96355 is one more than 96354, the real checksum of "abc".
    const QByteArray bad = header(3, 96355) + "abc";
    LogCapture log;
    QByteArray buffer = bad + frame("def");
    const DataFrame result = DataFrame::readFrom(&buffer);
    EXPECT_EQ(result.data(), QByteArray("def"));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Wrong checksum: 96354 , while 96355 expected")});

    // Alone, it is gone from the buffer and nothing comes out.
    log.clear();
    // A whole frame with a wrong checksum is consumed, not kept while waiting for more bytes.
    buffer = bad;
    EXPECT_TRUE(DataFrame::readFrom(&buffer).isNull());
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(log.messages().size(), 1);

    // Empty data with a non-zero checksum.
    log.clear();
    // Empty data sums to 0, so any other checksum fails.
    buffer = header(0, 1);
    EXPECT_TRUE(DataFrame::readFrom(&buffer).isNull());
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Wrong checksum: 0 , while 1 expected")});
}

TEST(DataFrame, FramesComeOutInOrderOnePerCall)
{
    // frame("four") is 20 bytes; its first 17 are the header plus one data byte, so it stays
    // buffered.
    QByteArray buffer = frame("one") + frame(QByteArray()) + frame("three") + frame("four").left(17);
    EXPECT_EQ(DataFrame::readFrom(&buffer).data(), QByteArray("one"));
    const DataFrame second = DataFrame::readFrom(&buffer);
    EXPECT_FALSE(second.isNull());
    EXPECT_TRUE(second.data().isEmpty());
    EXPECT_EQ(DataFrame::readFrom(&buffer).data(), QByteArray("three"));
    // Each call returns at most one frame, and the fourth frame is incomplete.
    EXPECT_TRUE(DataFrame::readFrom(&buffer).isNull());
    EXPECT_EQ(buffer, frame("four").left(17));
}

// A stream cut into chunks of every size from 1 to 40 bytes, with garbage, an
// impossible length and a bad checksum in it, gives the same frames as a
// stream read all at once.
TEST(DataFrame, ChunkedStreamGivesTheSameFrames)
{
    QList<QByteArray> sent;
    QByteArray stream;
    for (int i = 0; i < 30; ++i) {
        // i % 7 copies give data from 0 to 6 repeats, so every seventh frame is empty; for example
        // i=12 gives "1212121212".
        const QByteArray data = QByteArray::number(i).repeated(i % 7);
        sent.append(data);
        stream += frame(data);
        // The damage sits between frames; at 25 the checksum 0 is wrong, since "xy" sums to
        // 120*31+121=3841.
        if (i == 10)
            stream += "garbage";
        if (i == 20)
            stream += header(-5, 0);
        if (i == 25)
            stream += header(2, 0) + "xy";
    }

    // Chunks from 1 to 40 bytes split signatures, headers and data at every offset.
    for (int chunk = 1; chunk <= 40; ++chunk) {
        SCOPED_TRACE(chunk);
        LogCapture log;
        QList<QByteArray> received;
        QByteArray buffer;
        for (qsizetype pos = 0; pos < stream.size(); pos += chunk) {
            buffer += stream.mid(pos, chunk);
            // Every complete frame is drained after each chunk, as a receiver would.
            for (DataFrame f = DataFrame::readFrom(&buffer); !f.isNull(); f = DataFrame::readFrom(&buffer))
                received.append(f.data());
        }
        EXPECT_EQ(received, sent);
        EXPECT_TRUE(buffer.isEmpty());
        // Each problem is logged exactly once whatever the chunking, so a partial header is never
        // judged too early.
        EXPECT_EQ(log.count(QStringLiteral("Invalid dataLength: -5")), 1);
        EXPECT_EQ(log.count(QStringLiteral("Wrong checksum:")), 1);
    }
}
