/*
 * Exercises ByteArrayReader over a borrowed QByteArray. Fixed-width reads decode little-endian
 * bytes and advance the position. A read that lacks enough bytes returns 0 or false, leaves the
 * output variable alone and does not move the position, so later reads still see the same bytes.
 */
#include "qtaux/qtaux_core/serialization/byte_array_reader.h"

#include "serialization_test_util.h"

#include <gtest/gtest.h>

using namespace serialization_test;

TEST(ByteArrayReader, ReadsLittleEndianNumbersInOrder)
{
    const QByteArray bytes = hexBytes("34 12 fe ff ff ff ff ff ff ff fe ff 08 07 06 05 04 03 02 01 aa bb");
    ByteArrayReader reader(&bytes);
    EXPECT_EQ(reader.bytesAvailable(), 22);
    EXPECT_EQ(reader.readUInt16(), 0x1234);
    // The eight bytes fe ff .. ff are 0xfffffffffffffffe, which as a signed 64-bit value is -2.
    EXPECT_EQ(reader.readInt64(), -2);
    qint16 i16 = 0;
    EXPECT_TRUE(reader.getInt16(&i16));
    EXPECT_EQ(i16, -2);
    qint64 i64 = 0;
    EXPECT_TRUE(reader.getInt64(&i64));
    EXPECT_EQ(i64, 0x0102030405060708LL);
    EXPECT_EQ(reader.bytesAvailable(), 2);
    EXPECT_EQ(reader.readAll(), hexBytes("aa bb"));
    EXPECT_EQ(reader.bytesAvailable(), 0);
    EXPECT_TRUE(reader.readAll().isEmpty());
}

TEST(ByteArrayReader, TooFewBytesReadNothing)
{
    const QByteArray bytes = hexBytes("01");
    ByteArrayReader reader(&bytes);
    // Only one byte is present, so a two-byte read fails; it yields 0 and consumes nothing, as the
    // next check shows.
    EXPECT_EQ(reader.readUInt16(), 0);
    EXPECT_EQ(reader.bytesAvailable(), 1);
    EXPECT_EQ(reader.readInt64(), 0);
    qint16 i16 = 5;
    qint64 i64 = 5;
    EXPECT_FALSE(reader.getInt16(&i16));
    EXPECT_FALSE(reader.getInt64(&i64));
    EXPECT_EQ(i16, 5);
    EXPECT_EQ(i64, 5);
    EXPECT_EQ(reader.bytesAvailable(), 1);
    EXPECT_EQ(reader.readAll(), hexBytes("01"));

    // Seven bytes is exactly one short of an int64, the boundary just below a full read.
    const QByteArray seven(7, '\x01');
    ByteArrayReader short64(&seven);
    EXPECT_EQ(short64.readInt64(), 0);
    EXPECT_EQ(short64.bytesAvailable(), 7);

    const QByteArray empty;
    ByteArrayReader nothing(&empty);
    EXPECT_EQ(nothing.bytesAvailable(), 0);
    EXPECT_TRUE(nothing.readAll().isEmpty());
}
