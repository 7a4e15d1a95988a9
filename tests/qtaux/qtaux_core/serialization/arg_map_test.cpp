/*
 * Tests ArgMap, a map from signed 16-bit keys to single typed values, covering its setters, both
 * reading styles and its byte form. The byte form, rebuilt here by pair(), is a flat ArgList of
 * alternating Int16 keys and ByteArrays that hold each value's one-element list bytes. toByteArray
 * writes keys in ascending signed order. fromByteArray lets the later of two equal keys win, and
 * on malformed input it returns false and leaves the target untouched. A missing or differently
 * typed entry makes get* return false and makes the *Value readers return the caller's default.
 */
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "serialization_test_util.h"

#include <gtest/gtest.h>

using namespace serialization_test;

namespace {

// The byte form of one pair: Int16 key, ByteArray of the value's list bytes.
QByteArray pair(qint16 key, const QByteArray &valueListBytes)
{
    ArgList list;
    list.appendInt16(key);
    list.appendByteArray(valueListBytes);
    return list.toByteArray();
}

QByteArray int32ListBytes(qint32 value)
{
    ArgList list;
    list.appendInt32(value);
    return list.toByteArray();
}

} // namespace

TEST(ArgMap, GoldenBytes)
{
    ArgMap map;
    // An empty map yields no bytes at all, and fromByteArray later accepts empty input as an empty
    // map.
    EXPECT_TRUE(map.toByteArray().isEmpty());
    map.setInt32(1, 5);
    // These are fixed bytes for key 1 holding Int32 5, so a change to ArgList's encoding or to the
    // pair layout breaks this comparison.
    EXPECT_EQ(map.toByteArray(), hexBytes("04 01 00 18 05 00 00 00 06 05 00 00 00"));
}

TEST(ArgMap, EveryValueTypeSurvivesTheByteForm)
{
    ArgMap written;
    // Keys run from negative through zero to positive, one per setter, so a single round trip
    // covers every value type used here.
    written.setBool(-3, true);
    written.setInt8(-2, -7);
    written.setInt32(0, 123456);
    written.setInt64(1, -1234567890123LL);
    written.setInt64List(2, {1, -1});
    written.setByteArray(3, QByteArray("\x00\x01", 2));
    written.setString(4, QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    // The null QString inside the list must come back as its own element, keeping the list at two
    // entries.
    written.setStringList(5, {QStringLiteral("a"), QString()});

    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(written.toByteArray(), &map));
    EXPECT_EQ(map.toByteArray(), written.toByteArray());

    bool b = false;
    qint8 i8 = 0;
    qint32 i32 = 0;
    qint64 i64 = 0;
    QList<qint64> i64s;
    QByteArray bytes;
    QString text;
    QStringList strings;
    EXPECT_TRUE(map.getBool(-3, &b) && b);
    EXPECT_TRUE(map.getInt8(-2, &i8) && i8 == -7);
    EXPECT_TRUE(map.getInt32(0, &i32) && i32 == 123456);
    EXPECT_TRUE(map.getInt64(1, &i64) && i64 == -1234567890123LL);
    EXPECT_TRUE(map.getInt64List(2, &i64s) && i64s == (QList<qint64>{1, -1}));
    EXPECT_TRUE(map.getByteArray(3, &bytes) && bytes == QByteArray("\x00\x01", 2));
    EXPECT_TRUE(map.getString(4, &text) && text == QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_TRUE(map.getStringList(5, &strings) && strings == (QStringList{QStringLiteral("a"), QString()}));

    EXPECT_EQ(map.boolValue(-3, false), true);
    EXPECT_EQ(map.int8Value(-2, 0), -7);
    EXPECT_EQ(map.int32Value(0, 0), 123456);
    EXPECT_EQ(map.int64Value(1, 0), -1234567890123LL);
    EXPECT_EQ(map.int64ListValue(2, {}), (QList<qint64>{1, -1}));
    EXPECT_EQ(map.byteArrayValue(3, {}), QByteArray("\x00\x01", 2));
    EXPECT_EQ(map.stringValue(4, {}), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(map.stringListValue(5, {}), (QStringList{QStringLiteral("a"), QString()}));
}

TEST(ArgMap, AbsentKeysAndOtherTypesGiveTheDefault)
{
    ArgMap map;
    map.setString(7, QStringLiteral("seven"));

    // Key 7 holds a String, so reading it as another type is handled like the absent key 8 and
    // returns the default.
    EXPECT_EQ(map.int32Value(7, -1), -1);
    EXPECT_EQ(map.int32Value(8, -1), -1);
    EXPECT_EQ(map.boolValue(7, true), true);
    EXPECT_EQ(map.int8Value(7, 9), 9);
    EXPECT_EQ(map.int64Value(7, 9), 9);
    EXPECT_EQ(map.int64ListValue(7, {9}), (QList<qint64>{9}));
    EXPECT_EQ(map.byteArrayValue(7, "d"), QByteArray("d"));
    EXPECT_EQ(map.stringListValue(7, {QStringLiteral("d")}), (QStringList{QStringLiteral("d")}));
    EXPECT_EQ(map.stringValue(8, QStringLiteral("d")), QStringLiteral("d"));

    qint32 value = 42;
    EXPECT_FALSE(map.getInt32(7, &value));
    EXPECT_FALSE(map.getInt32(8, &value));
    // Both failed reads left the out-parameter at its prior 42.
    EXPECT_EQ(value, 42);

    // set replaces a value of any type under the key.
    map.setInt32(7, 1);
    EXPECT_EQ(map.int32Value(7, -1), 1);
    EXPECT_EQ(map.stringValue(7, QStringLiteral("gone")), QStringLiteral("gone"));
}

TEST(ArgMap, KeysAreWrittenInAscendingSignedOrder)
{
    // The input keys descend 1, -1, -32768. The output must start at -32768, which as an unsigned
    // 16-bit word (32768) would sort after 1, so the order is by signed value.
    const QByteArray descending = pair(1, int32ListBytes(10)) + pair(-1, int32ListBytes(20))
            + pair(-32768, int32ListBytes(30));
    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(descending, &map));
    EXPECT_EQ(map.toByteArray(), pair(-32768, int32ListBytes(30)) + pair(-1, int32ListBytes(20))
                                         + pair(1, int32ListBytes(10)));

    // Filling in the order 1 then -1 still writes -1 first, so the sorting happens on write.
    ArgMap built;
    built.setInt32(1, 10);
    built.setInt32(-1, 20);
    EXPECT_EQ(built.toByteArray(), pair(-1, int32ListBytes(20)) + pair(1, int32ListBytes(10)));
}

TEST(ArgMap, TheLaterOfTwoEqualKeysWins)
{
    ArgMap map;
    // Key 4 appears twice. Parsing succeeds, the second value 2 replaces the first, and only one
    // pair is written back.
    ASSERT_TRUE(ArgMap::fromByteArray(pair(4, int32ListBytes(1)) + pair(4, int32ListBytes(2)), &map));
    EXPECT_EQ(map.int32Value(4, 0), 2);
    EXPECT_EQ(map.toByteArray(), pair(4, int32ListBytes(2)));
}

TEST(ArgMap, MalformedBytesAreRefusedAndTheMapKept)
{
    ArgList twoElements;
    twoElements.appendInt32(1);
    twoElements.appendInt32(2);
    ArgList keyAsInt32;
    keyAsInt32.appendInt32(1);
    keyAsInt32.appendByteArray(int32ListBytes(1));
    ArgList valueAsString;
    valueAsString.appendInt16(1);
    valueAsString.appendString(QStringLiteral("x"));

    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Each case breaks either the flat key-value layout or the one-element value list. The last
    // case shows that a valid leading pair does not rescue the rest of the input.
    const Case cases[] = {
        {"not a list", hexBytes("00")},
        {"three elements", pair(1, int32ListBytes(1)) + hexBytes("04 02 00")},
        {"value of two elements", pair(1, twoElements.toByteArray())},
        {"value of no element", pair(1, QByteArray())},
        {"value bytes that are no list", pair(1, hexBytes("06 01"))},
        {"key not an Int16", keyAsInt32.toByteArray()},
        {"value not a ByteArray", valueAsString.toByteArray()},
        {"good pair then a bad one", pair(1, int32ListBytes(1)) + pair(2, twoElements.toByteArray())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArgMap map;
        // The seeded entry shows that a refused parse leaves the map exactly as it was.
        map.setInt32(9, 99);
        EXPECT_FALSE(ArgMap::fromByteArray(c.bytes, &map));
        EXPECT_EQ(map.toByteArray(), pair(9, int32ListBytes(99)));
    }

    ArgMap map;
    map.setInt32(9, 99);
    // Empty input is accepted and clears the map, unlike each malformed case above.
    ASSERT_TRUE(ArgMap::fromByteArray(QByteArray(), &map));
    EXPECT_TRUE(map.toByteArray().isEmpty());
}

TEST(ArgMap, InsertTakesOnlyOneElementLists)
{
    ArgMap map;
    ArgList one;
    one.appendInt64(6);
    // A one-element ArgList is stored as that element, so it reads back through the typed getters.
    EXPECT_TRUE(map.insert(2, one));
    EXPECT_EQ(map.int64Value(2, 0), 6);

    ArgList two;
    two.appendInt64(7);
    two.appendInt64(8);
    // Two-element and empty lists are refused with false, and key 2 keeps its 6.
    EXPECT_FALSE(map.insert(2, two));
    EXPECT_FALSE(map.insert(3, ArgList()));
    EXPECT_EQ(map.int64Value(2, 0), 6);

    // Whatever the map holds reads back.
    ArgMap copy;
    ASSERT_TRUE(ArgMap::fromByteArray(map.toByteArray(), &copy));
    EXPECT_EQ(copy.toByteArray(), map.toByteArray());
}

TEST(ArgMap, CopiesAreIndependent)
{
    ArgMap map;
    map.setInt32(1, 1);
    // The copy keeps 1 after the original changes, so a copy shares no visible state with its
    // source.
    const ArgMap copy = map;
    map.setInt32(1, 2);
    EXPECT_EQ(copy.int32Value(1, 0), 1);
    EXPECT_EQ(map.int32Value(1, 0), 2);
}
