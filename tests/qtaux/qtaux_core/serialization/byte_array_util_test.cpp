/*
 * Covers ByteArrayUtil. The append helpers write raw little-endian bytes after whatever the array
 * already holds. fromHex accepts only an even count of hex digits in either case. It rejects
 * anything else with exactly one critical log line and leaves the output untouched.
 */
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include "log_capture.h"
#include "serialization_test_util.h"

#include <gtest/gtest.h>

using namespace serialization_test;

TEST(ByteArrayUtil, AppendsRawLittleEndian)
{
    QByteArray bytes("x");
    ByteArrayUtil::appendInt8(&bytes, -1);
    ByteArrayUtil::appendInt16(&bytes, 0x1234);
    ByteArrayUtil::appendInt64(&bytes, -2);
    // The embedded zero byte survives because the length is given explicitly; a plain C string
    // would end at it.
    ByteArrayUtil::appendByteArray(&bytes, QByteArray("\x00z", 2));
    EXPECT_EQ(bytes, hexBytes("78 ff 34 12 fe ff ff ff ff ff ff ff 00 7a"));
}

TEST(ByteArrayUtil, FromHexIsStrict)
{
    struct Case
    {
        const char *text;
        bool ok;
        QByteArray bytes;
    };
    // Empty text is valid and decodes to empty bytes; odd length, signs, blanks, a 0x prefix, a
    // newline and separators all fail.
    const Case cases[] = {
        {"", true, QByteArray()},
        {"FF00", true, hexBytes("ff 00")},
        {"ff00", true, hexBytes("ff 00")},
        {"0123456789abcdefABCDEF", true, hexBytes("01 23 45 67 89 ab cd ef ab cd ef")},
        {"abc", false, {}},
        {"0g", false, {}},
        {"g0", false, {}},
        {"+f", false, {}},
        {"-1", false, {}},
        {" f", false, {}},
        {"f ", false, {}},
        {"0x", false, {}},
        {"0x12", false, {}},
        {"12\n", false, {}},
        {"ff:00", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // Seeded with a marker so a failed call can be shown not to write to the output.
        QByteArray decoded("untouched");
        EXPECT_EQ(ByteArrayUtil::fromHex(QByteArray(c.text), &decoded), c.ok);
        if (c.ok) {
            EXPECT_EQ(decoded, c.bytes);
            EXPECT_TRUE(log.entries().isEmpty());
        } else {
            EXPECT_EQ(decoded, QByteArray("untouched"));
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
            EXPECT_TRUE(log.entries().first().message.startsWith(QStringLiteral("Wrong hexEncoded arg: \"")));
        }
    }

    // The full message quotes the rejected text, checked here for a single input.
    LogCapture log;
    QByteArray decoded;
    EXPECT_FALSE(ByteArrayUtil::fromHex("0g", &decoded));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Wrong hexEncoded arg: \"0g\"")});
}
