/*
 * Checks MessageArgsCompression::uncompress against compressed argument blocks whose leading
 * four-byte count is rewritten, cut short or followed by extra bytes. Each case starts from an
 * output holding "untouched". An accepted block must replace that output and log nothing. A
 * refused one must leave the output as it was and log a warning holding a given phrase. A last
 * test pins kMaxUncompressedSize as the largest count allowed.
 */
#include "client_server_protocol/core/message_args_compression.h"

#include "log_capture.h"
#include "protocol_test_printers.h"

#include <QtCore/QtEndian>

#include <gtest/gtest.h>

namespace client_server_protocol::message_args_compression_test {

// Overwrites the first four bytes, read as a big-endian count of uncompressed bytes, and leaves
// the stream after them as it is; the array is taken by value, so the caller's copy stays intact.
QByteArray withDeclaredSize(QByteArray compressed, quint32 declaredSize)
{
    qToBigEndian<quint32>(declaredSize, compressed.data());
    return compressed;
}

QByteArray sampleText()
{
    QByteArray text;
    // Two thousand numbers below 1000 in a varying order, each followed by a space: some KiB that
    // still compress, so the stream has a middle that can be damaged.
    for (int i = 0; i < 2000; ++i)
        text += QByteArray::number(i * 7919 % 1000) + ' ';
    return text;
}

TEST(MessageArgsCompression, Accepted)
{
    const QByteArray text = sampleText();
    const QByteArray packed = MessageArgsCompression::compress(text);
    const struct
    {
        const char *name;
        QByteArray compressed;
        QByteArray expected;
    } cases[] = {
        {"exact count", packed, text},
        {"count larger than the data", withDeclaredSize(packed, quint32(text.size()) + 1000), text},
        {"bytes after the stream", packed + QByteArray("tail"), text},
        {"empty", MessageArgsCompression::compress(QByteArray()), QByteArray()},
    };
    // A count above the real size acts only as a bound, and bytes after the zlib stream are
    // ignored; both still give the whole text.
    for (const auto &c : cases) {
        LogCapture log;
        QByteArray out("untouched");
        EXPECT_TRUE(MessageArgsCompression::uncompress(c.compressed, &out)) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_TRUE(log.messages().isEmpty()) << c.name;
    }
}

TEST(MessageArgsCompression, Refused)
{
    const QByteArray text = sampleText();
    const QByteArray packed = MessageArgsCompression::compress(text);
    QByteArray flipped = packed;
    // XOR with 0x55 on the middle byte damages the zlib data while the count stays valid, so the
    // refusal must come from inflating itself.
    flipped[packed.size() / 2] = char(flipped.at(packed.size() / 2) ^ 0x55);
    const struct
    {
        const char *name;
        QByteArray compressed;
        const char *log;
    } cases[] = {
        {"no count", QByteArray::fromHex("000001"), "only 3 bytes"},
        {"count above the limit", withDeclaredSize(packed, MessageArgsCompression::kMaxUncompressedSize + 1), "exceeds"},
        {"largest count", withDeclaredSize(packed, 0xFFFFFFFF), "exceeds"},
        {"count smaller than the data", withDeclaredSize(packed, quint32(text.size()) - 1), "more data than the declared"},
        {"count 0 for data", withDeclaredSize(packed, 0), "more data than the declared"},
        {"stream cut short", packed.left(packed.size() / 2), "ends early"},
        {"count without stream", packed.left(4), "ends early"},
        {"not a zlib stream", QByteArray::fromHex("00000005DEADBEEF"), "corrupted"},
        {"damaged stream", flipped, "Cannot uncompress message args"},
    };
    for (const auto &c : cases) {
        LogCapture log;
        QByteArray out("untouched");
        EXPECT_FALSE(MessageArgsCompression::uncompress(c.compressed, &out)) << c.name;
        EXPECT_EQ(out, QByteArray("untouched")) << c.name;
        EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromLatin1(c.log)))
            << c.name << ": " << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

// The limit itself is allowed; one byte more in the stream than its count is not.
TEST(MessageArgsCompression, LimitIsInclusive)
{
    const QByteArray packed =
        MessageArgsCompression::compress(QByteArray(qsizetype(MessageArgsCompression::kMaxUncompressedSize), 'z'));
    QByteArray out;
    EXPECT_TRUE(MessageArgsCompression::uncompress(packed, &out));
    EXPECT_EQ(out.size(), qsizetype(MessageArgsCompression::kMaxUncompressedSize));
    out.clear();
    LogCapture log;
    // Declaring one byte fewer than the stream holds must fail, and out, cleared just before, must
    // stay empty.
    EXPECT_FALSE(MessageArgsCompression::uncompress(
        withDeclaredSize(packed, MessageArgsCompression::kMaxUncompressedSize - 1), &out));
    EXPECT_TRUE(out.isEmpty());
}

} // namespace client_server_protocol::message_args_compression_test
