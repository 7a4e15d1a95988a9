/*
 * Unit tests for the byte-level behaviour of Asn1ArgList, Asn1Tag and Asn1Length, which write and
 * read ASN.1 tag-length-contents elements. Writes are compared with spaced hex text through
 * asn1Hex and asn1HexText, so failures print readable octets. Reads go through fromByteArray,
 * which must accept a whole input or leave the target list as it was. Typed getters then return
 * false, without touching their output, on a wrong tag or an index out of range. Tags and lengths
 * are also parsed on their own, including the critical logs for unsupported length forms.
 */
#include "x500_kit/asn1/asn1_arg_list.h"
#include "x500_kit/asn1/asn1_length.h"
#include "x500_kit/asn1/asn1_tag.h"

#include "asn1_test_util.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// One row of the write table: a label for failure output, a callback that appends one element, and
// the expected octets as spaced hex.
struct Asn1WriteCase
{
    const char *name;
    std::function<void(Asn1ArgList &)> write;
    const char *expected;
};

// Turns a UTF-8 literal into a QString so the text overloads are used, and these write the text
// back out as UTF-8 octets.
QString asn1TestUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Each expected string is tag, length, then contents. Integers are two's complement, so 128 needs
// a leading 00 to keep its top bit from reading as negative (02 02 00 80). Zero, -1 and the
// minimum all take four contents octets, and 8388608 (0x800000) needs four for the same sign
// reason.
const Asn1WriteCase kAsn1WriteCases[] = {
    {"integer 0 keeps four octets", [](Asn1ArgList &l) { l.appendInteger(0); }, "02 04 00 00 00 00"},
    {"integer 1", [](Asn1ArgList &l) { l.appendInteger(1); }, "02 01 01"},
    {"integer 127", [](Asn1ArgList &l) { l.appendInteger(127); }, "02 01 7F"},
    {"integer 128 gets a leading 00", [](Asn1ArgList &l) { l.appendInteger(128); }, "02 02 00 80"},
    {"integer 255", [](Asn1ArgList &l) { l.appendInteger(255); }, "02 02 00 FF"},
    {"integer 256", [](Asn1ArgList &l) { l.appendInteger(256); }, "02 02 01 00"},
    {"integer 65535", [](Asn1ArgList &l) { l.appendInteger(65535); }, "02 03 00 FF FF"},
    {"integer 70000", [](Asn1ArgList &l) { l.appendInteger(70000); }, "02 03 01 11 70"},
    {"integer 8388608", [](Asn1ArgList &l) { l.appendInteger(8388608); }, "02 04 00 80 00 00"},
    {"integer max", [](Asn1ArgList &l) { l.appendInteger(std::numeric_limits<qint32>::max()); }, "02 04 7F FF FF FF"},
    {"integer -1", [](Asn1ArgList &l) { l.appendInteger(-1); }, "02 04 FF FF FF FF"},
    {"integer min", [](Asn1ArgList &l) { l.appendInteger(std::numeric_limits<qint32>::min()); }, "02 04 80 00 00 00"},
    {"enumerated 2", [](Asn1ArgList &l) { l.appendEnumerated(2); }, "0A 01 02"},
    {"enumerated 200", [](Asn1ArgList &l) { l.appendEnumerated(200); }, "0A 02 00 C8"},
    {"boolean true", [](Asn1ArgList &l) { l.appendBoolean(true); }, "01 01 FF"},
    {"boolean false", [](Asn1ArgList &l) { l.appendBoolean(false); }, "01 01 00"},
    {"null", [](Asn1ArgList &l) { l.appendNull(); }, "05 00"},
    {"empty octet string", [](Asn1ArgList &l) { l.appendOctetString(QByteArray()); }, "04 00"},
    {"empty sequence", [](Asn1ArgList &l) { l.appendSequence(Asn1ArgList()); }, "30 00"},
    {"text as UTF-8", [](Asn1ArgList &l) { l.appendOctetString(asn1TestUtf8("\xC3\xA9")); }, "04 02 C3 A9"},
    {"context-specific text", [](Asn1ArgList &l) { l.appendContextSpecific(0, asn1TestUtf8("\xC3\xA9")); },
     "80 02 C3 A9"},
    {"context-specific list",
     [](Asn1ArgList &l) {
         // The inner list makes the element constructed, so context number 3 is written as A3 with
         // the NULL as its contents.
         Asn1ArgList inner;
         inner.appendNull();
         l.appendContextSpecific(3, inner);
     },
     "A3 02 05 00"},
    {"set of two",
     [](Asn1ArgList &l) {
         Asn1ArgList inner;
         inner.appendBoolean(true);
         inner.appendInteger(5);
         // The SET's six contents octets are the two inner elements end to end, in the order they
         // were appended.
         l.appendSet(inner);
     },
     "31 06 01 01 FF 02 01 05"},
};

TEST(Asn1ArgListTest, WritesElementsAsTheTableSays)
{
    for (const Asn1WriteCase &c : kAsn1WriteCases) {
        Asn1ArgList list;
        c.write(list);
        EXPECT_EQ(asn1HexText(list.toByteArray()), asn1HexText(asn1Hex(c.expected))) << c.name;
        // Every callback must leave exactly one top-level element, even when it nests a list.
        EXPECT_EQ(list.count(), 1) << c.name;
    }
}

TEST(Asn1ArgListTest, LengthsTakeTheShortestForm)
{
    const struct
    {
        qsizetype size;
        const char *header;
    } cases[] = {{127, "04 7F"}, {128, "04 81 80"}, {200, "04 81 C8"}, {300, "04 82 01 2C"}, {70000, "04 84 00 01 11 70"}};
    for (const auto &c : cases) {
        Asn1ArgList list;
        list.appendOctetString(QByteArray(c.size, 'x'));
        const QByteArray header = asn1Hex(c.header);
        EXPECT_TRUE(list.toByteArray().startsWith(header)) << c.size;
        // The total must be header plus contents, so nothing else is appended.
        EXPECT_EQ(list.toByteArray().size(), header.size() + c.size);
    }
}

TEST(Asn1ArgListTest, IntegersReadBackWithTheirSign)
{
    // Values sit on both sides of each octet-width change, plus negatives around -128. All are
    // written as INTEGER, then again as ENUMERATED in the same list, and parsed back.
    const qint32 values[] = {0, 1, 127, 128, 255, 256, 65535, 65536, 70000, 16777215, 16777216,
                             std::numeric_limits<qint32>::max(), -1, -128, -129, std::numeric_limits<qint32>::min()};
    Asn1ArgList list;
    for (qint32 value : values)
        list.appendInteger(value);
    for (qint32 value : values)
        list.appendEnumerated(value);
    Asn1ArgList parsed;
    ASSERT_TRUE(Asn1ArgList::fromByteArray(list.toByteArray(), &parsed));
    const qsizetype n = qsizetype(std::size(values));
    ASSERT_EQ(parsed.count(), 2 * n);
    for (qsizetype i = 0; i < n; ++i) {
        // Both outputs start at 7, which is not in the table, so a getter that reports success
        // without writing would be caught.
        qint32 integer = 7;
        qint32 enumerated = 7;
        EXPECT_TRUE(parsed.getInteger(i, &integer));
        EXPECT_TRUE(parsed.getEnumerated(n + i, &enumerated));
        EXPECT_EQ(integer, values[i]);
        EXPECT_EQ(enumerated, values[i]);
    }
}

TEST(Asn1ArgListTest, ReadsIntegerContentsOfOneToFourOctetsAndFiveWithLeadingZero)
{
    // One to four contents octets are read as signed. Five are accepted only when the first is 00,
    // which is dropped: 00 80 00 00 00 yields the qint32 minimum, because the last four octets are
    // taken as signed. A non-zero first octet of five, six octets, empty contents or an ENUMERATED
    // tag are refused.
    const struct
    {
        const char *element;
        bool ok;
        qint32 value;
    } cases[] = {
        {"02 01 80", true, -128},
        {"02 01 7F", true, 127},
        {"02 02 FF FF", true, -1},
        {"02 02 00 80", true, 128},
        {"02 03 01 00 00", true, 65536},
        {"02 03 00 FF FF", true, 65535},
        {"02 04 FF FF FF FF", true, -1},
        {"02 05 00 80 00 00 00", true, std::numeric_limits<qint32>::min()},
        {"02 05 00 00 00 00 2A", true, 42},
        {"02 05 01 00 00 00 00", false, 0},
        {"02 06 00 00 00 00 00 01", false, 0},
        {"02 00", false, 0},
        {"0A 01 05", false, 0}, // ENUMERATED is not INTEGER
    };
    for (const auto &c : cases) {
        Asn1ArgList list;
        ASSERT_TRUE(Asn1ArgList::fromByteArray(asn1Hex(c.element), &list)) << c.element;
        // 99 shows that a refused read leaves the output alone.
        qint32 value = 99;
        EXPECT_EQ(list.getInteger(0, &value), c.ok) << c.element;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.element;
    }
}

TEST(Asn1ArgListTest, ParsesOrRefusesWholeInputs)
{
    // The list holds one NULL before each parse. On success it is replaced by the parsed elements,
    // and on failure that single NULL must remain. Among the rows, indefinite length (80) is
    // refused, 84 FF FF FF FF claims more than remains, and 81 05 is a long form that is accepted.
    const struct
    {
        const char *bytes;
        qsizetype count; // -1: the parse fails
    } cases[] = {
        {"", 0},
        {"87 02 63 6E", 1},
        {"A0 00", 1},
        {"60 00", 1},
        {"1F 1F 00", 1},
        {"1F 80 00", -1},
        {"1F 05 00", -1},       // a number below 31 in the two-octet form
        {"00 00", -1},          // end-of-contents
        {"30 05 02 01 01", -1}, // runs past the end
        {"02 01", -1},
        {"02", -1},
        {"04 80", -1}, // indefinite length
        {"04 81 05 61 62 63 64 65", 1},
        {"04 84 FF FF FF FF 00", -1},
        {"02 01 01 04 00 30 00", 3},
    };
    for (const auto &c : cases) {
        Asn1ArgList list;
        list.appendNull();
        const bool ok = Asn1ArgList::fromByteArray(asn1Hex(c.bytes), &list);
        EXPECT_EQ(ok, c.count >= 0) << c.bytes;
        if (ok) {
            EXPECT_EQ(list.count(), c.count) << c.bytes;
            // Re-encoding must give back the input exactly, so a parsed element keeps its original
            // octets, including the 81 05 long length.
            EXPECT_EQ(list.toByteArray(), asn1Hex(c.bytes)) << c.bytes;
        } else {
            EXPECT_EQ(list.count(), 1) << "untouched on failure: " << c.bytes;
        }
    }
}

TEST(Asn1ArgListTest, NestedListsAndStringsReadBack)
{
    Asn1ArgList inner;
    inner.appendOctetString(asn1TestUtf8("cn=J\xC3\xBCrgen"));
    inner.appendOctetString(QByteArray("\x00\xFF", 2));
    Asn1ArgList outer;
    outer.appendSequence(inner);
    outer.appendSet(inner);
    // The QString overload writes a primitive element with context number 7 whose contents are the
    // text.
    outer.appendContextSpecific(7, QStringLiteral("uid"));

    Asn1ArgList parsed;
    ASSERT_TRUE(Asn1ArgList::fromByteArray(outer.toByteArray(), &parsed));
    ASSERT_EQ(parsed.count(), 3);
    Asn1ArgList sequence;
    Asn1ArgList set;
    ASSERT_TRUE(parsed.getSequence(0, &sequence));
    ASSERT_TRUE(parsed.getSet(1, &set));
    EXPECT_FALSE(parsed.getSet(0, &set)) << "a SEQUENCE is not a SET";
    QString text;
    QByteArray octets;
    // getString reads octet-string contents back as UTF-8 text.
    EXPECT_TRUE(sequence.getString(0, &text));
    EXPECT_EQ(text, asn1TestUtf8("cn=J\xC3\xBCrgen"));
    EXPECT_TRUE(set.getOctetString(1, &octets));
    EXPECT_EQ(octets, QByteArray("\x00\xFF", 2));

    QByteArray element;
    // With true, getElement returns the whole element with tag and length; with false it returns
    // only the contents.
    EXPECT_TRUE(parsed.getElement(2, true, &element));
    EXPECT_EQ(asn1HexText(element), "87 03 75 69 64");
    EXPECT_TRUE(parsed.getElement(2, false, &element));
    EXPECT_EQ(element, QByteArray("uid"));
}

TEST(Asn1ArgListTest, ReadersRefuseWrongTypesAndIndexesWithoutTouchingTheOutput)
{
    // For this two-element list, each read below fails on either tag or index, and -1 and 2 are
    // both out of range.
    Asn1ArgList list;
    list.appendInteger(5);
    list.appendOctetString(QByteArray("abc"));
    QString text = QStringLiteral("unchanged");
    qint32 number = 11;
    QByteArray bytes("unchanged");
    Asn1ArgList nested;
    // nested holds one NULL, so a refused getSequence can be seen to leave it unchanged.
    nested.appendNull();
    EXPECT_FALSE(list.getString(0, &text));
    EXPECT_FALSE(list.getInteger(1, &number));
    EXPECT_FALSE(list.getEnumerated(0, &number));
    EXPECT_FALSE(list.getSequence(1, &nested));
    EXPECT_FALSE(list.getOctetString(-1, &bytes));
    EXPECT_FALSE(list.getOctetString(2, &bytes));
    EXPECT_FALSE(list.getElement(2, true, &bytes));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_EQ(number, 11);
    EXPECT_EQ(bytes, QByteArray("unchanged"));
    EXPECT_EQ(nested.count(), 1);

    // A SEQUENCE whose own elements are broken parses as one element; the
    // fault shows when its contents are asked for.
    Asn1ArgList broken;
    ASSERT_TRUE(Asn1ArgList::fromByteArray(asn1Hex("30 03 02 05 01"), &broken));
    EXPECT_FALSE(broken.getSequence(0, &nested));
    // The single NULL still in nested shows that the failed inner parse filled nothing.
    EXPECT_EQ(nested.count(), 1);
}

TEST(Asn1TagTest, IdentifiersWriteAndReadBack)
{
    // SEQUENCE and SET are universal constructed tags and ENUMERATED is universal primitive, each
    // one octet.
    EXPECT_EQ(asn1HexText(Asn1Tag::sequence().toByteArray()), "30");
    EXPECT_EQ(asn1HexText(Asn1Tag::set().toByteArray()), "31");
    EXPECT_EQ(asn1HexText(Asn1Tag::enumerated().toByteArray()), "0A");
    EXPECT_EQ(Asn1Tag::sequenceIdentifier(), asn1Hex("30"));
    EXPECT_EQ(asn1HexText(Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, 3).toByteArray()), "63");
    // Tag numbers of 31 and above use a first octet with its five low bits set, followed by the
    // number. In this table 128 produces an empty array.
    EXPECT_EQ(asn1HexText(Asn1Tag(Asn1Tag::ContextSpecific, Asn1Tag::Primitive, 31).toByteArray()), "9F 1F");
    EXPECT_EQ(asn1HexText(Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, 127).toByteArray()), "7F 7F");
    EXPECT_TRUE(Asn1Tag(Asn1Tag::Universal, Asn1Tag::Primitive, 128).toByteArray().isEmpty());
    // A default-constructed tag does not compare equal to the INTEGER tag.
    EXPECT_FALSE(Asn1Tag() == Asn1Tag::integer());

    QByteArray bytes = asn1Hex("7F 7F 00");
    // The two identifier octets are consumed from the front, leaving only the trailing 00.
    const Asn1Tag tag = Asn1Tag::takeFromByteArray(bytes);
    EXPECT_EQ(tag, Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, 127));
    EXPECT_EQ(asn1HexText(bytes), "00");
    // The failed read leaves the bytes alone.
    EXPECT_TRUE(Asn1Tag::takeFromByteArray(bytes).isNull());
    EXPECT_EQ(asn1HexText(bytes), "00");

    QByteArray contextZero = asn1Hex("A0 00");
    // A0 reads as context class, constructed, number 0.
    EXPECT_EQ(Asn1Tag::takeFromByteArray(contextZero), Asn1Tag(Asn1Tag::ContextSpecific, Asn1Tag::Constructed, 0));
}

TEST(Asn1LengthTest, UnsupportedFormsAreLoggedAndRefused)
{
    // Indefinite length (80) and five length octets are refused with a critical log. A long form
    // cut short and an empty input are refused without logging. In every row the bytes are left as
    // they were.
    const struct
    {
        const char *bytes;
        const char *log; // nullptr: nothing logged
    } cases[] = {
        {"80", "Unsupported Length octets number: 0"},
        {"85 00 00 00 00 01", "Unsupported Length octets number: 5"},
        {"82 01", nullptr}, // not all there yet
        {"", nullptr},
    };
    for (const auto &c : cases) {
        LogCapture log;
        QByteArray bytes = asn1Hex(c.bytes);
        const QByteArray before = bytes;
        EXPECT_TRUE(Asn1Length::takeFromByteArray(bytes).isNull()) << c.bytes;
        EXPECT_EQ(bytes, before);
        if (c.log != nullptr)
            EXPECT_TRUE(log.contains(QtCriticalMsg, QString::fromLatin1(c.log))) << log.messages().join('\n').toStdString();
        else
            EXPECT_TRUE(log.messages().isEmpty()) << c.bytes;
    }

    // Three length octets, as directories write contents of 64 KiB and more.
    QByteArray three = asn1Hex("83 01 00 00");
    // 83 says three length octets follow, 01 00 00 is 65536, and all four octets are consumed.
    EXPECT_EQ(Asn1Length::takeFromByteArray(three).value(), 65536u);
    EXPECT_TRUE(three.isEmpty());

    // A long form that a shorter one could hold is accepted, and both octets go.
    QByteArray padded = asn1Hex("81 05 AA");
    const Asn1Length length = Asn1Length::takeFromByteArray(padded);
    EXPECT_EQ(length.value(), 5u);
    EXPECT_EQ(asn1HexText(padded), "AA");
    // 70000 is written with 84 and four octets, a zero length is the single octet 00, and a
    // default Asn1Length writes nothing.
    EXPECT_EQ(asn1HexText(Asn1Length(70000).toByteArray()), "84 00 01 11 70");
    EXPECT_EQ(asn1HexText(Asn1Length(0).toByteArray()), "00");
    EXPECT_TRUE(Asn1Length().toByteArray().isEmpty());
}

} // namespace
