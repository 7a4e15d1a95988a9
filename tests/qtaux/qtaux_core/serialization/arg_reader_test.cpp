/*
 * Tests ArgReader, a cursor that reads the typed elements of an ArgList in order. Each read checks
 * the element at the next index against the requested type. On a mismatch or at the end, it
 * returns that type's default and records "Cannot read <type> by index <n>", and from then on it
 * stops advancing, so hasNext is false and the first error text stays. A reader built from bytes
 * parses and owns its list and reports a failed parse through the same error state. toString shows
 * the referenced list, the owned list, the index and the error text.
 */
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include "serialization_test_util.h"

#include <gtest/gtest.h>

using namespace serialization_test;

TEST(ArgReader, ReadsEveryTypeInOrder)
{
    ArgList list;
    list.appendBool(true);
    list.appendInt8(-8);
    list.appendInt16(-16);
    list.appendUInt16(16);
    list.appendInt32(-32);
    list.appendUInt32(32);
    list.appendInt64(-64);
    list.appendInt16List({1, 2});
    list.appendInt64List({3, 4});
    list.appendByteArray("bytes");
    list.appendString(QStringLiteral("text"));
    list.appendSize(QSize(2, 3));

    ArgReader reader(list);
    EXPECT_TRUE(reader.hasNext());
    // Reads must follow the append order, and each one consumes exactly one element, including
    // list and QSize values.
    EXPECT_EQ(reader.readBool(), true);
    EXPECT_EQ(reader.readInt8(), -8);
    EXPECT_EQ(reader.readInt16(), -16);
    EXPECT_EQ(reader.readUInt16(), 16);
    EXPECT_EQ(reader.readInt32(), -32);
    EXPECT_EQ(reader.readUInt32(), 32u);
    EXPECT_EQ(reader.readInt64(), -64);
    EXPECT_EQ(reader.readInt16List(), (QList<qint16>{1, 2}));
    EXPECT_EQ(reader.readInt64List(), (QList<qint64>{3, 4}));
    EXPECT_EQ(reader.readByteArray(), QByteArray("bytes"));
    EXPECT_EQ(reader.readString(), QStringLiteral("text"));
    // The QSize is still unread here, so hasNext stays true until the final read.
    EXPECT_TRUE(reader.hasNext());
    EXPECT_EQ(reader.readSize(), QSize(2, 3));
    EXPECT_FALSE(reader.hasNext());
    EXPECT_FALSE(reader.hasError());
    EXPECT_TRUE(reader.errorText().isEmpty());
}

// Each read on a list holding one element of another type: its failure value
// and its type word in the error text.
TEST(ArgReader, FailedReadsNameTheirTypeAndReturnDefaults)
{
    ArgList list;
    // A lone Double matches none of the readers tried below, so every read fails at index 0.
    list.appendDouble(1.0);

    struct Case
    {
        const char *typeWord;
        bool (*readsDefault)(ArgReader &);
    };
    // A failed QSize read returns QSize(-1, -1), the invalid default-constructed size, not zeros.
    const Case cases[] = {
        {"bool", [](ArgReader &r) { return r.readBool() == false; }},
        {"qint8", [](ArgReader &r) { return r.readInt8() == 0; }},
        {"qint16", [](ArgReader &r) { return r.readInt16() == 0; }},
        {"quint16", [](ArgReader &r) { return r.readUInt16() == 0; }},
        {"qint32", [](ArgReader &r) { return r.readInt32() == 0; }},
        {"quint32", [](ArgReader &r) { return r.readUInt32() == 0; }},
        {"qint64", [](ArgReader &r) { return r.readInt64() == 0; }},
        {"QList<qint16>", [](ArgReader &r) { return r.readInt16List().isEmpty(); }},
        {"QList<qint64>", [](ArgReader &r) { return r.readInt64List().isEmpty(); }},
        {"QByteArray", [](ArgReader &r) { return r.readByteArray().isEmpty(); }},
        {"QString", [](ArgReader &r) { return r.readString().isEmpty(); }},
        {"QSize", [](ArgReader &r) { return r.readSize() == QSize(-1, -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typeWord);
        // Each case gets a fresh reader so that an earlier case's sticky error cannot mask this
        // one.
        ArgReader reader(list);
        EXPECT_TRUE(c.readsDefault(reader));
        EXPECT_TRUE(reader.hasError());
        // After the failure hasNext is false, even though the Double was never consumed.
        EXPECT_FALSE(reader.hasNext());
        EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read %1 by index 0").arg(QLatin1String(c.typeWord)));
    }
}

TEST(ArgReader, TheFirstErrorSticks)
{
    ArgList list;
    list.appendInt32(1);
    list.appendInt32(2);
    list.appendInt32(3);
    list.appendString(QStringLiteral("four"));

    ArgReader reader(list);
    EXPECT_EQ(reader.readInt32(), 1);
    EXPECT_EQ(reader.readInt32(), 2);
    EXPECT_EQ(reader.readString(), QString());  // index 2 holds an Int32
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read QString by index 2"));
    // Later reads neither read (index 2 would now succeed) nor overwrite the error.
    EXPECT_EQ(reader.readInt32(), 0);
    EXPECT_EQ(reader.readInt64(), 0);
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read QString by index 2"));
    EXPECT_FALSE(reader.hasNext());
    // m_nextIndex stays at 2, the failing index. The nullptr is the owned list, which a reader
    // built on an ArgList does not have.
    EXPECT_EQ(reader.toString(),
              QStringLiteral("ArgReader[m_args=ArgList[Int32:1, Int32:2, Int32:3, String[four]]nullptr, "
                             "m_nextIndex=2, m_errorText=Cannot read QString by index 2]"));
}

TEST(ArgReader, EmptyList)
{
    const ArgList list;
    ArgReader reader(list);
    EXPECT_FALSE(reader.hasNext());
    // Nothing has been read yet, so the error text is empty, and the first read past the end
    // reports index 0.
    EXPECT_EQ(reader.toString(), QStringLiteral("ArgReader[m_args=ArgList[]nullptr, m_nextIndex=0, m_errorText=]"));
    EXPECT_EQ(reader.readInt32(), 0);
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read qint32 by index 0"));
}

TEST(ArgReader, FromBytes)
{
    // The bytes are parsed in the constructor, so hasError is meaningful before any read.
    ArgReader good(hexBytes("06 05 00 00 00 1a 03 00 00 00 61 62 63"));
    EXPECT_FALSE(good.hasError());
    EXPECT_EQ(good.readInt32(), 5);
    EXPECT_EQ(good.readString(), QStringLiteral("abc"));
    EXPECT_FALSE(good.hasNext());
    // The owned list prints right behind the referenced one (they are the same).
    EXPECT_EQ(good.toString(),
              QStringLiteral("ArgReader[m_args=ArgList[Int32:5, String[abc]]ArgList[Int32:5, String[abc]], "
                             "m_nextIndex=2, m_errorText=]"));

    // These bytes do not form an ArgList, so the constructor sets the error, and later reads keep
    // that message instead of overwriting it.
    ArgReader bad(hexBytes("06 05 00"));
    EXPECT_TRUE(bad.hasError());
    EXPECT_EQ(bad.errorText(), QStringLiteral("Cannot create ArgList from QByteArray"));
    EXPECT_FALSE(bad.hasNext());
    EXPECT_EQ(bad.readInt32(), 0);
    EXPECT_EQ(bad.errorText(), QStringLiteral("Cannot create ArgList from QByteArray"));

    // Braces avoid the most vexing parse, since ArgReader empty(QByteArray()) would declare a
    // function. Empty bytes give an empty list with no error.
    ArgReader empty{QByteArray()};
    EXPECT_FALSE(empty.hasError());
    EXPECT_FALSE(empty.hasNext());
}
