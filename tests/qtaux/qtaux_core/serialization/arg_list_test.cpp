/*
 * Tests ArgList, a byte buffer of tagged elements. As the golden bytes show, each element is a tag
 * byte followed by its payload; integers are little-endian, and counted values start with a 32-bit
 * count or length. The tests check appender output byte for byte, round trips through every
 * getter, and parsing of all 256 tag bytes and of corrupt counts and lengths. They also cover the
 * nesting depth limit, that a failed parse changes nothing, removal of elements, and the debug
 * text with its size limits. Inputs are built with the tagged, int32Bytes and hexBytes helpers.
 */
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "serialization_test_util.h"

#include <QtCore/QSize>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace serialization_test;

namespace {

// Parses into a fresh list and returns whether fromByteArray succeeded. On failure the list stays
// empty, so count then receives 0.
bool parses(const QByteArray &bytes, qsizetype *count = nullptr)
{
    ArgList list;
    const bool ok = ArgList::fromByteArray(bytes, &list);
    if (count)
        *count = list.count();
    return ok;
}

// Payload size in bytes for tags with a fixed-size payload, or -1 for any other tag. For example,
// tag 6 (int32) takes 4 bytes, tag 11 (double) takes 8, and tag 34 takes 16, which is the four
// int32 fields of the rect case in DebugText.
int fixedPayloadSize(int tag)
{
    switch (tag) {
    case 1: case 2: case 3: return 1;
    case 4: case 5: return 2;
    case 6: case 7: case 10: return 4;
    case 8: case 9: case 11: case 28: case 30: return 8;
    case 34: return 16;
    default: return -1;
    }
}

// Item width for tags whose payload is a 32-bit count followed by that many items, or 0 for any
// other tag; tags 24 and 26 count single bytes.
int unitWidth(int tag)
{
    switch (tag) {
    case 12: case 13: case 24: case 26: return 1;
    case 14: case 15: return 2;
    case 16: case 17: case 20: return 4;
    case 18: case 19: case 21: return 8;
    default: return 0;
    }
}

// A small valid element of the tag, or nothing for a tag without a byte form.
QByteArray minimalElement(int tag)
{
    // Fixed-size tags get a payload of 0x01 bytes, and counted tags get a count of 2 with 2 x
    // width bytes. Tag 27 holds the strings "a" and "bc", each with its own length. Tag 22 holds a
    // 2-byte nested list with one bool. Any other tag, such as 0, 23 or 25, yields an empty array.
    if (const int fixed = fixedPayloadSize(tag); fixed > 0)
        return tagged(tag, QByteArray(fixed, '\x01'));
    if (const int unit = unitWidth(tag); unit > 0)
        return tagged(tag, int32Bytes(2) + QByteArray(2 * unit, 'a'));
    if (tag == 27)
        return tagged(tag, int32Bytes(2) + int32Bytes(1) + "a" + int32Bytes(2) + "bc");
    if (tag == 22)
        return tagged(tag, int32Bytes(2) + hexBytes("01 01"));
    return QByteArray();
}

// levels counts the lists wrapped around the innermost one, which holds true; nestedBools(0) is a
// single list holding one bool.
ArgList nestedBools(int levels)
{
    ArgList list;
    list.appendBool(true);
    for (int i = 0; i < levels; ++i) {
        ArgList outer;
        outer.appendArgList(list);
        list = outer;
    }
    return list;
}

} // namespace

// Each case appends into an empty list and compares the hex forms, so a mismatch prints both byte
// sequences readably.
TEST(ArgList, GoldenBytesOfTheAppenders)
{
    struct Case
    {
        const char *name;
        void (*append)(ArgList &);
        const char *bytes;
    };
    // Counted payloads put the count first: the int16 list {1, -1} is tag 0e, count 02 00 00 00,
    // then 01 00 and ff ff. A string's length counts UTF-8 bytes, so é gives 2. A null QString in
    // a string list is written with length 0.
    const Case cases[] = {
        {"bool true", [](ArgList &l) { l.appendBool(true); }, "01 01"},
        {"bool false", [](ArgList &l) { l.appendBool(false); }, "01 00"},
        {"int8", [](ArgList &l) { l.appendInt8(-2); }, "02 fe"},
        {"int16", [](ArgList &l) { l.appendInt16(-2); }, "04 fe ff"},
        {"uint16", [](ArgList &l) { l.appendUInt16(0x1234); }, "05 34 12"},
        {"int32", [](ArgList &l) { l.appendInt32(5); }, "06 05 00 00 00"},
        {"uint32", [](ArgList &l) { l.appendUInt32(0xdeadbeef); }, "07 ef be ad de"},
        {"int64", [](ArgList &l) { l.appendInt64(-2); }, "08 fe ff ff ff ff ff ff ff"},
        {"double", [](ArgList &l) { l.appendDouble(1.0); }, "0b 00 00 00 00 00 00 f0 3f"},
        {"int16 list", [](ArgList &l) { l.appendInt16List({1, -1}); }, "0e 02 00 00 00 01 00 ff ff"},
        {"int64 list", [](ArgList &l) { l.appendInt64List({258}); }, "12 01 00 00 00 02 01 00 00 00 00 00 00"},
        {"empty int64 list", [](ArgList &l) { l.appendInt64List({}); }, "12 00 00 00 00"},
        {"nested list",
         [](ArgList &l) {
             ArgList inner;
             inner.appendBool(true);
             l.appendArgList(inner);
         },
         "16 02 00 00 00 01 01"},
        {"empty nested list", [](ArgList &l) { l.appendArgList(ArgList()); }, "16 00 00 00 00"},
        {"byte array", [](ArgList &l) { l.appendByteArray("ab"); }, "18 02 00 00 00 61 62"},
        {"string counts utf-8 bytes", [](ArgList &l) { l.appendString(QString::fromUtf8("\xc3\xa9")); },
         "1a 02 00 00 00 c3 a9"},
        {"string list", [](ArgList &l) { l.appendStringList({QStringLiteral("a"), QString()}); },
         "1b 02 00 00 00 01 00 00 00 61 00 00 00 00"},
        {"size", [](ArgList &l) { l.appendSize(QSize(3, 4)); }, "1e 03 00 00 00 04 00 00 00"},
        {"int32 then string",
         [](ArgList &l) {
             l.appendInt32(5);
             l.appendString(QStringLiteral("abc"));
         },
         "06 05 00 00 00 1a 03 00 00 00 61 62 63"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArgList list;
        c.append(list);
        EXPECT_EQ(list.toByteArray().toHex(' '), hexBytes(c.bytes).toHex(' '));
        // The written form parses back to the same number of elements.
        ArgList parsed;
        ASSERT_TRUE(ArgList::fromByteArray(list.toByteArray(), &parsed));
        EXPECT_EQ(parsed.count(), list.count());
    }
}

// Appends one element of each appendable type at extreme values, parses the bytes back and reads
// all 16 elements by index.
TEST(ArgList, EveryValueSurvivesTheByteForm)
{
    const QString text = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e, \xe4\xb8\x96\xe7\x95\x8c");
    ArgList written;
    written.appendBool(true);
    written.appendInt8(std::numeric_limits<qint8>::min());
    written.appendInt16(std::numeric_limits<qint16>::min());
    written.appendUInt16(std::numeric_limits<quint16>::max());
    written.appendInt32(std::numeric_limits<qint32>::min());
    written.appendUInt32(std::numeric_limits<quint32>::max());
    written.appendInt64(std::numeric_limits<qint64>::min());
    written.appendDouble(-1.0 / 3.0);
    written.appendInt16List({0, -32768, 32767});
    written.appendInt64List({std::numeric_limits<qint64>::max(), -1});
    ArgList inner;
    inner.appendString(QStringLiteral("inner"));
    written.appendArgList(inner);
    written.appendByteArray(QByteArray("\x00\xff\x80", 3));
    written.appendString(text);
    written.appendString(QString());
    written.appendStringList({text, QString(), QStringLiteral("x")});
    // QSize() is (-1, -1), and it must come back as exactly that.
    written.appendSize(QSize());

    ArgList list;
    ASSERT_TRUE(ArgList::fromByteArray(written.toByteArray(), &list));
    ASSERT_EQ(list.count(), 16);

    bool b = false;
    qint8 i8 = 0;
    qint16 i16 = 0;
    quint16 u16 = 0;
    qint32 i32 = 0;
    quint32 u32 = 0;
    qint64 i64 = 0;
    double d = 0;
    QList<qint16> i16s;
    QList<qint64> i64s;
    ArgList nested;
    QByteArray bytes;
    QString s1, s2;
    // Pre-filled targets show that getters replace their output: strings starts with "old" and
    // size with (7, 7).
    QStringList strings{QStringLiteral("old")};
    QSize size(7, 7);
    ASSERT_TRUE(list.getBool(0, &b));
    ASSERT_TRUE(list.getInt8(1, &i8));
    ASSERT_TRUE(list.getInt16(2, &i16));
    ASSERT_TRUE(list.getUInt16(3, &u16));
    ASSERT_TRUE(list.getInt32(4, &i32));
    ASSERT_TRUE(list.getUInt32(5, &u32));
    ASSERT_TRUE(list.getInt64(6, &i64));
    ASSERT_TRUE(list.getDouble(7, &d));
    ASSERT_TRUE(list.getInt16List(8, &i16s));
    ASSERT_TRUE(list.getInt64List(9, &i64s));
    ASSERT_TRUE(list.getArgList(10, &nested));
    ASSERT_TRUE(list.getByteArray(11, &bytes));
    ASSERT_TRUE(list.getString(12, &s1));
    ASSERT_TRUE(list.getString(13, &s2));
    ASSERT_TRUE(list.getStringList(14, &strings));
    ASSERT_TRUE(list.getSize(15, &size));

    EXPECT_TRUE(b);
    EXPECT_EQ(i8, std::numeric_limits<qint8>::min());
    EXPECT_EQ(i16, std::numeric_limits<qint16>::min());
    EXPECT_EQ(u16, std::numeric_limits<quint16>::max());
    EXPECT_EQ(i32, std::numeric_limits<qint32>::min());
    EXPECT_EQ(u32, std::numeric_limits<quint32>::max());
    EXPECT_EQ(i64, std::numeric_limits<qint64>::min());
    EXPECT_EQ(d, -1.0 / 3.0);
    EXPECT_EQ(i16s, (QList<qint16>{0, -32768, 32767}));
    EXPECT_EQ(i64s, (QList<qint64>{std::numeric_limits<qint64>::max(), -1}));
    // The nested list reads back with the same bytes as inner and one element.
    EXPECT_EQ(nested.toByteArray(), inner.toByteArray());
    EXPECT_EQ(nested.count(), 1);
    EXPECT_EQ(bytes, QByteArray("\x00\xff\x80", 3));
    EXPECT_EQ(s1, text);
    EXPECT_TRUE(s2.isEmpty());
    EXPECT_EQ(strings, (QStringList{text, QString(), QStringLiteral("x")}));
    EXPECT_EQ(size, QSize(-1, -1));
}

TEST(ArgList, ReadsTheListTypesThatNothingWrites)
{
    // Elements are built from raw bytes for the list types this test reads: two int32s, a uint32,
    // a uint64, a float 1.5 and a double -1.5.
    QByteArray bytes;
    bytes += tagged(16, int32Bytes(2) + int32Bytes(-7) + int32Bytes(9));
    bytes += tagged(17, int32Bytes(1) + hexBytes("ff ff ff ff"));
    bytes += tagged(19, int32Bytes(1) + hexBytes("ff ff ff ff ff ff ff ff"));
    bytes += tagged(20, int32Bytes(1) + hexBytes("00 00 c0 3f"));
    bytes += tagged(21, int32Bytes(1) + hexBytes("00 00 00 00 00 00 f8 bf"));
    ArgList list;
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &list));

    QList<qint32> i32s;
    QList<quint32> u32s;
    QList<quint64> u64s;
    QList<float> floats;
    QList<double> doubles{1, 2, 3};
    ASSERT_TRUE(list.getInt32List(0, &i32s));
    ASSERT_TRUE(list.getUInt32List(1, &u32s));
    ASSERT_TRUE(list.getUInt64List(2, &u64s));
    ASSERT_TRUE(list.getFloatList(3, &floats));
    ASSERT_TRUE(list.getDoubleList(4, &doubles));
    EXPECT_EQ(i32s, (QList<qint32>{-7, 9}));
    EXPECT_EQ(u32s, (QList<quint32>{0xffffffffu}));
    EXPECT_EQ(u64s, (QList<quint64>{std::numeric_limits<quint64>::max()}));
    EXPECT_EQ(floats, (QList<float>{1.5f}));
    EXPECT_EQ(doubles, (QList<double>{-1.5}));  // resized, not appended to
}

// Every tag byte 0..255: the ones with a byte form parse with a small payload
// and fail on every cut-off prefix; all others fail whatever follows them.
TEST(ArgList, ParseTableOfEveryTagByte)
{
    for (int tag = 0; tag <= 255; ++tag) {
        SCOPED_TRACE(tag);
        const QByteArray element = minimalElement(tag);
        if (element.isEmpty()) {
            // The bare tag, the tag with 32 zero bytes, and the tag after a valid bool all fail,
            // so one unknown tag fails the whole input.
            EXPECT_FALSE(parses(tagged(tag)));
            EXPECT_FALSE(parses(tagged(tag, QByteArray(32, '\0'))));
            EXPECT_FALSE(parses(minimalElement(1) + tagged(tag, QByteArray(32, '\0'))));
            continue;
        }
        qsizetype count = 0;
        ASSERT_TRUE(parses(element, &count));
        EXPECT_EQ(count, 1);
        ASSERT_TRUE(parses(element + element, &count));
        EXPECT_EQ(count, 2);
        // Every prefix shorter than the element is refused; the 5-byte int32 element, for example,
        // fails at cuts of 1 to 4 bytes.
        for (qsizetype cut = 1; cut < element.size(); ++cut)
            EXPECT_FALSE(parses(element.left(cut))) << "prefix of " << cut << " bytes";
        // A stray byte after a complete element starts an invalid element.
        EXPECT_FALSE(parses(element + QByteArray(1, '\0')));

        ArgList list;
        ASSERT_TRUE(ArgList::fromByteArray(element, &list));
        // Every tag that parses must render in toString without a '?'.
        EXPECT_FALSE(list.toString().contains(QLatin1Char('?'))) << qPrintable(list.toString());
    }
}

TEST(ArgList, CountsAndLengthsOutsideTheInputAreRejected)
{
    // Tags whose payload starts with a 32-bit count or length; for tag 22 that field is a byte
    // length, treated here as width 1.
    const QList<int> countedTags{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 26};
    for (int tag : countedTags) {
        SCOPED_TRACE(tag);
        const int unit = tag == 22 ? 1 : unitWidth(tag);
        // The counts -1 (with and without bytes after it), INT32_MIN, and INT32_MAX followed by
        // only 64 bytes are all rejected.
        EXPECT_FALSE(parses(tagged(tag, int32Bytes(-1))));
        EXPECT_FALSE(parses(tagged(tag, int32Bytes(-1) + QByteArray(64, '\x01'))));
        EXPECT_FALSE(parses(tagged(tag, int32Bytes(std::numeric_limits<qint32>::min()))));
        EXPECT_FALSE(parses(tagged(tag, int32Bytes(std::numeric_limits<qint32>::max()) + QByteArray(64, '\x01'))));
        // count x width wraps to a small number in 32 bits: must still be refused.
        const qint32 wrappingCount = unit >= 4 ? qint32(0x100000000LL / unit) : 0x7fffffff;
        EXPECT_FALSE(parses(tagged(tag, int32Bytes(wrappingCount) + QByteArray(16, '\x01'))));
        // A count of 1 with no items, then a count field of only 3 bytes.
        EXPECT_FALSE(parses(tagged(tag, int32Bytes(1))));
        EXPECT_FALSE(parses(tagged(tag, hexBytes("01 00 00"))));  // length field cut off
        // Ending exactly at the end of the input is fine; an empty element too.
        qsizetype count = 0;
        EXPECT_TRUE(parses(tagged(tag, int32Bytes(0)), &count));
        EXPECT_EQ(count, 1);
        // Tag 22 is skipped because its bytes must themselves parse as a list, and 'a' bytes do
        // not.
        if (tag != 22) {
            // For tag 18 (width 8), a count of 3 with 24 bytes parses, while 23 bytes fail.
            EXPECT_TRUE(parses(tagged(tag, int32Bytes(3) + QByteArray(3 * unit, 'a'))));
            EXPECT_FALSE(parses(tagged(tag, int32Bytes(3) + QByteArray(3 * unit - 1, 'a'))));
        }
    }
}

// The tag 27 payload is a count, then for each string a 32-bit length and that many bytes. Unlike
// the other counted tags, any negative count reads as no strings.
TEST(ArgList, StringListCountsAndLengths)
{
    struct Case
    {
        const char *name;
        QByteArray payload;
        bool ok;
        QStringList strings;
    };
    const Case cases[] = {
        {"count 0", int32Bytes(0), true, {}},
        {"count -1 means no strings", int32Bytes(-1), true, {}},
        {"most negative count means no strings", int32Bytes(std::numeric_limits<qint32>::min()), true, {}},
        {"two strings", int32Bytes(2) + int32Bytes(1) + "a" + int32Bytes(0), true, {"a", ""}},
        {"count field cut off", hexBytes("01 00"), false, {}},
        {"fewer strings than counted", int32Bytes(2) + int32Bytes(1) + "a", false, {}},
        {"huge count", int32Bytes(std::numeric_limits<qint32>::max()) + int32Bytes(0), false, {}},
        {"length field cut off", int32Bytes(1) + hexBytes("01 00"), false, {}},
        {"negative string length", int32Bytes(1) + int32Bytes(-1) + "abcd", false, {}},
        {"string past the end", int32Bytes(1) + int32Bytes(5) + "abcd", false, {}},
        {"huge string length", int32Bytes(1) + int32Bytes(std::numeric_limits<qint32>::max()) + "a", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArgList list;
        // ok must match exactly; on success the parsed strings replace the stale value, and a
        // count of 0 or below gives an empty list.
        ASSERT_EQ(ArgList::fromByteArray(tagged(27, c.payload), &list), c.ok);
        if (!c.ok)
            continue;
        QStringList strings{QStringLiteral("stale")};
        ASSERT_TRUE(list.getStringList(0, &strings));
        EXPECT_EQ(strings, c.strings);
    }
}

TEST(ArgList, NestedLists)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool ok;
    };
    // Tag 22's length counts the bytes of the nested list, which must parse completely within
    // those bytes. The case of two is a 4-byte nested list: bool 01 01 and int8 02 ff.
    const Case cases[] = {
        {"empty nested list", tagged(22, int32Bytes(0)), true},
        {"nested list of two", tagged(22, int32Bytes(4) + hexBytes("01 01 02 ff")), true},
        {"nested bytes that are no list", tagged(22, int32Bytes(2) + hexBytes("00 00")), false},
        {"nested element cut off", tagged(22, int32Bytes(3) + hexBytes("06 05 00")), false},
        {"nested length past the end", tagged(22, int32Bytes(3) + hexBytes("01 01")), false},
        {"negative nested length", tagged(22, int32Bytes(-2) + hexBytes("01 01")), false},
        // The inner element claims more than the inner list holds, though the
        // outer input has enough bytes.
        {"inner element past the inner end", tagged(22, int32Bytes(2) + hexBytes("06 05 00 00 00")), false},
        {"64 levels", nestedBools(64).toByteArray(), true},
        {"65 levels", nestedBools(65).toByteArray(), false},
        {"1000 levels", nestedBools(1000).toByteArray(), false},
    };
    // nestedBools(64) is accepted, while 65 levels and 1000 levels are refused.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parses(c.bytes), c.ok);
    }

    // The deepest accepted list reads down to its innermost value.
    ArgList list;
    ASSERT_TRUE(ArgList::fromByteArray(nestedBools(64).toByteArray(), &list));
    // Sixty-four getArgList steps reach the list that holds true.
    for (int level = 0; level < 64; ++level) {
        ArgList inner;
        ASSERT_TRUE(list.getArgList(0, &inner)) << level;
        list = inner;
    }
    bool value = false;
    EXPECT_TRUE(list.getBool(0, &value));
    EXPECT_TRUE(value);
}

TEST(ArgList, FailedParseLeavesTheTargetAndSuccessSharesTheBytes)
{
    ArgList target;
    target.appendInt32(42);
    const QByteArray before = target.toByteArray();
    // A valid int32 followed by byte 0x17, a tag with no byte form, makes the whole parse fail,
    // and target keeps its single Int32 42.
    EXPECT_FALSE(ArgList::fromByteArray(hexBytes("06 05 00 00 00 17"), &target));
    EXPECT_EQ(target.toByteArray(), before);
    EXPECT_EQ(target.count(), 1);

    const QByteArray bytes = hexBytes("06 05 00 00 00 1a 03 00 00 00 61 62 63");
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &target));
    EXPECT_EQ(target.count(), 2);
    // An equal data pointer shows that the parsed list shares the input's buffer through
    // QByteArray implicit sharing instead of copying it.
    EXPECT_EQ(target.toByteArray().constData(), bytes.constData());

    // Empty input is a valid, empty list.
    ASSERT_TRUE(ArgList::fromByteArray(QByteArray(), &target));
    EXPECT_EQ(target.count(), 0);
    EXPECT_TRUE(target.toByteArray().isEmpty());
    EXPECT_TRUE(ArgList().toByteArray().isEmpty());
}

TEST(ArgList, GettersRefuseWrongIndexOrTagAndLeaveTheValue)
{
    ArgList list;
    // An int64 of 7 followed by a bool byte 02.
    ASSERT_TRUE(ArgList::fromByteArray(hexBytes("08 07 00 00 00 00 00 00 00 01 02"), &list));

    qint64 i64 = 99;
    EXPECT_FALSE(list.getInt64(-1, &i64));
    EXPECT_FALSE(list.getInt64(2, &i64));
    EXPECT_EQ(i64, 99);
    ASSERT_TRUE(list.getInt64(0, &i64));
    EXPECT_EQ(i64, 7);

    // Any non-zero byte is true.
    bool b = false;
    ASSERT_TRUE(list.getBool(1, &b));
    EXPECT_TRUE(b);

    // Reads element 0, an Int64, through the getter of another type and checks both the false
    // return and the unchanged sentinel.
    auto refuses = [&](auto sentinel, auto getter) {
        auto value = sentinel;
        const bool ok = (list.*getter)(0, &value);
        return !ok && value == sentinel;
    };
    EXPECT_TRUE(refuses(true, &ArgList::getBool));
    EXPECT_TRUE(refuses(qint8(3), &ArgList::getInt8));
    EXPECT_TRUE(refuses(qint16(3), &ArgList::getInt16));
    EXPECT_TRUE(refuses(quint16(3), &ArgList::getUInt16));
    EXPECT_TRUE(refuses(qint32(3), &ArgList::getInt32));
    EXPECT_TRUE(refuses(quint32(3), &ArgList::getUInt32));
    EXPECT_TRUE(refuses(3.0, &ArgList::getDouble));
    EXPECT_TRUE(refuses(QList<qint16>{3}, &ArgList::getInt16List));
    EXPECT_TRUE(refuses(QList<qint32>{3}, &ArgList::getInt32List));
    EXPECT_TRUE(refuses(QList<quint32>{3}, &ArgList::getUInt32List));
    EXPECT_TRUE(refuses(QList<qint64>{3}, &ArgList::getInt64List));
    EXPECT_TRUE(refuses(QList<quint64>{3}, &ArgList::getUInt64List));
    EXPECT_TRUE(refuses(QList<float>{3}, &ArgList::getFloatList));
    EXPECT_TRUE(refuses(QList<double>{3}, &ArgList::getDoubleList));
    EXPECT_TRUE(refuses(QByteArray("x"), &ArgList::getByteArray));
    EXPECT_TRUE(refuses(QStringLiteral("x"), &ArgList::getString));
    EXPECT_TRUE(refuses(QStringList{QStringLiteral("x")}, &ArgList::getStringList));
    EXPECT_TRUE(refuses(QSize(3, 3), &ArgList::getSize));

    ArgList nested;
    nested.appendInt8(1);
    // The refused getter leaves nested holding its own element.
    EXPECT_FALSE(list.getArgList(0, &nested));
    EXPECT_EQ(nested.count(), 1);
}

TEST(ArgList, RemovingElements)
{
    ArgList list;
    list.appendInt32(5);
    list.appendString(QStringLiteral("abc"));
    list.appendBool(true);

    ASSERT_TRUE(list.removeAt(1));
    // After "abc" is removed, only the int32 5 and the bool remain, and the bool moves down to
    // index 1.
    EXPECT_EQ(list.toByteArray(), hexBytes("06 05 00 00 00 01 01"));
    bool b = false;
    EXPECT_TRUE(list.getBool(1, &b));
    EXPECT_TRUE(b);

    ASSERT_TRUE(list.removeAt(0));
    EXPECT_EQ(list.toByteArray(), hexBytes("01 01"));
    EXPECT_TRUE(list.getBool(0, &b));
    // Appending after a removal continues at the right offset.
    list.appendInt8(-1);
    qint8 i8 = 0;
    EXPECT_TRUE(list.getInt8(1, &i8));
    EXPECT_EQ(i8, -1);

    // Out-of-range indices are refused and change nothing; removeLast fails only once the list is
    // empty.
    EXPECT_FALSE(list.removeAt(-1));
    EXPECT_FALSE(list.removeAt(2));
    EXPECT_EQ(list.count(), 2);
    EXPECT_TRUE(list.removeLast());
    EXPECT_TRUE(list.removeLast());
    EXPECT_FALSE(list.removeLast());
    EXPECT_TRUE(list.toByteArray().isEmpty());

    // A copy keeps its elements when the original is changed.
    ArgList original;
    original.appendInt32(1);
    original.appendInt32(2);
    // The copy keeps both elements and their bytes after the original is changed.
    const ArgList copy = original;
    original.removeAt(0);
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.toByteArray(), hexBytes("06 01 00 00 00 06 02 00 00 00"));
}

TEST(ArgList, DebugText)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *text;
    };
    auto int64s = [](int n) {
        ArgList l;
        QList<qint64> items;
        for (int i = 1; i <= n; ++i)
            items.append(i);
        l.appendInt64List(items);
        return l.toByteArray();
    };
    // Counted values show their count in parentheses. Seven items print in full, while 8 or more
    // print the first three, " .. " and the last three. ByteArray items print as signed (ff as -1)
    // and UInt8List items as unsigned. A double prints with six significant digits, as in
    // 1.23457e+06.
    const Case cases[] = {
        {"empty", QByteArray(), "ArgList[]"},
        {"int32 and string", hexBytes("06 05 00 00 00 1a 03 00 00 00 61 62 63"), "ArgList[Int32:5, String[abc]]"},
        {"bools", hexBytes("01 01 01 00 01 02"), "ArgList[Bool:true, Bool:false, Bool:true]"},
        {"signed and unsigned bytes", hexBytes("02 ff 03 ff"), "ArgList[Int8:-1, UInt8:255]"},
        {"uint64", tagged(9, QByteArray(8, '\xff')), "ArgList[UInt64:18446744073709551615]"},
        {"float and double", hexBytes("0a 00 00 c0 3f 0b 00 00 00 00 87 d6 32 41"),
         "ArgList[Float:1.5, Double:1.23457e+06]"},
        {"seven items in full", int64s(7), "ArgList[Int64List(7)[1, 2, 3, 4, 5, 6, 7]]"},
        {"eight items cut", int64s(8), "ArgList[Int64List(8)[1, 2, 3 .. 6, 7, 8]]"},
        {"nine items cut", int64s(9), "ArgList[Int64List(9)[1, 2, 3 .. 7, 8, 9]]"},
        {"empty list", int64s(0), "ArgList[Int64List(0)[]]"},
        {"uint8 list", tagged(13, int32Bytes(2) + hexBytes("ff 01")), "ArgList[UInt8List(2)[255, 1]]"},
        {"int8 list", tagged(12, int32Bytes(2) + hexBytes("ff 01")), "ArgList[Int8List(2)[-1, 1]]"},
        {"byte array", tagged(24, int32Bytes(3) + hexBytes("01 ff 41")), "ArgList[ByteArray(3)[1, -1, 65]]"},
        {"long byte array", tagged(24, int32Bytes(8) + hexBytes("01 02 03 04 05 06 07 08")),
         "ArgList[ByteArray(8)[1, 2, 3 .. 6, 7, 8]]"},
        {"string list", tagged(27, int32Bytes(2) + int32Bytes(1) + "a" + int32Bytes(2) + "bc"),
         "ArgList[StringList[a, bc]]"},
        {"nested", tagged(22, int32Bytes(2) + hexBytes("01 01")) + hexBytes("01 00"),
         "ArgList[ArgList[Bool:true], Bool:false]"},
        {"point", tagged(28, int32Bytes(-1) + int32Bytes(2)), "ArgList[Point[-1, 2]]"},
        {"size", tagged(30, int32Bytes(640) + int32Bytes(480)), "ArgList[Size[640, 480]]"},
        {"rect", tagged(34, int32Bytes(1) + int32Bytes(2) + int32Bytes(30) + int32Bytes(40)),
         "ArgList[Rect[1, 2, 30x40]]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArgList list;
        ASSERT_TRUE(ArgList::fromByteArray(c.bytes, &list));
        EXPECT_EQ(list.toString(), QString::fromUtf8(c.text));
    }
}

// A value a client sent may be megabytes; its debug text ends up in one log
// line. Long values print their start and their length, the whole text stays
// a few KiB, and values at the limit still print whole.
TEST(ArgList, DebugTextOfLargeValuesIsCutWithTheirLength)
{
    // The "over the limit" case expects "(1025 bytes)" for limit + 1 characters, so the limit is
    // 1024 bytes of UTF-8.
    const qsizetype limit = ArgList::kDebugTextValueLimit;
    auto stringList = [](int count, int length) {
        QStringList strings;
        for (int i = 0; i < count; ++i)
            strings.append(QString::number(i).rightJustified(length, QLatin1Char('s')));
        ArgList list;
        list.appendStringList(strings);
        return list;
    };
    auto nested = [](const ArgList &inner, int levels) {
        ArgList list = inner;
        for (int i = 0; i < levels; ++i) {
            ArgList outer;
            outer.appendArgList(list);
            list = outer;
        }
        return list;
    };
    ArgList hugeString;
    hugeString.appendString(QString(5 * 1024 * 1024, QLatin1Char('a')));
    ArgList stringAtLimit;
    stringAtLimit.appendString(QString(limit, QLatin1Char('b')));
    ArgList stringOverLimit;
    stringOverLimit.appendString(QString(limit + 1, QLatin1Char('b')));
    // Three UTF-8 bytes each: the cut falls inside a character and moves before it.
    ArgList euros;
    // 1024 euro signs are 3072 bytes. A cut at 1024 bytes falls inside the 342nd character, so 341
    // (limit / 3) whole characters print.
    euros.appendString(QString(limit, QChar(0x20AC)));
    ArgList manyInt32;
    for (int i = 0; i < 100000; ++i)
        manyInt32.appendInt32(i);
    ArgList longInt64List;
    longInt64List.appendInt64List(QList<qint64>(1000000, 7));

    // "many elements" prints a prefix and ends with a count of the elements left out. In the
    // nested case, kMaxNestingDepth - 1 wrappers plus the list holding the string give
    // kMaxNestingDepth "ArgList[" prefixes.
    const struct
    {
        const char *name;
        ArgList list;
        QString expectedStart;
        QString expectedEnd;
    } cases[] = {
        {"huge string", hugeString, "ArgList[String[" + QString(limit, QLatin1Char('a')) + " .. (5242880 bytes)]]",
         QString()},
        {"string at the limit", stringAtLimit, "ArgList[String[" + QString(limit, QLatin1Char('b')) + "]]", QString()},
        {"string over the limit", stringOverLimit,
         "ArgList[String[" + QString(limit, QLatin1Char('b')) + " .. (1025 bytes)]]", QString()},
        {"cut between characters", euros,
         "ArgList[String[" + QString(limit / 3, QChar(0x20AC)) + " .. (3072 bytes)]]", QString()},
        {"short string list whole", stringList(9, 2), "ArgList[StringList[s0, s1, s2, s3, s4, s5, s6, s7, s8]]",
         QString()},
        {"long string list", stringList(100000, 6),
         "ArgList[StringList(100000)[sssss0, sssss1, sssss2 .. s99997, s99998, s99999]]", QString()},
        {"many elements", manyInt32, "ArgList[Int32:0, Int32:1, ", " more]"},
        {"long list", longInt64List, "ArgList[Int64List(1000000)[7, 7, 7 .. 7, 7, 7]]", QString()},
        {"deeply nested huge string", nested(hugeString, ArgList::kMaxNestingDepth - 1),
         QString("ArgList[").repeated(ArgList::kMaxNestingDepth) + "String[aaa", " .. (5242880 bytes)]"
                                                                                     + QString("]").repeated(ArgList::kMaxNestingDepth)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArgList parsed;
        ASSERT_TRUE(ArgList::fromByteArray(c.list.toByteArray(), &parsed));
        const QString text = parsed.toString();
        // Every case is bounded by kDebugTextLimit plus two value limits, however large the input.
        EXPECT_LE(text.size(), ArgList::kDebugTextLimit + 2 * limit);
        if (c.expectedEnd.isEmpty()) {
            EXPECT_EQ(text.toStdString(), c.expectedStart.toStdString());
        } else {
            EXPECT_TRUE(text.startsWith(c.expectedStart)) << text.left(200).toStdString();
            EXPECT_TRUE(text.endsWith(c.expectedEnd)) << text.right(200).toStdString();
        }
    }
}
