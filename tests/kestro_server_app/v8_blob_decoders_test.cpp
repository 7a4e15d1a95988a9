// The decoders of the previous format's user-profile and message-metadata
// blobs: what they take, what they skip with which warning, and that nothing
// makes them give up the rest of a blob.

#include "v8_fixture_database.h"

#include "kestro_server_app/v8_to_v9_database_convertor.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/user/user_properties.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using kestro_server_app_test::littleEndian64;
using kestro_server_app_test::profileField;
using kestro_server_app_test::profileFields;

QByteArray textField(qint16 key, const QString &text)
{
    return profileField(key, [&](ArgList *l) { l->appendString(text); });
}

QByteArray dateField(qint64 julianDay)
{
    return profileField(6, [&](ArgList *l) { l->appendInt64(julianDay); });
}

// A default profile as the decoder finishes it: one empty e-mail address.
UserProperties profile(const std::function<void(UserProperties *)> &change = {})
{
    UserProperties properties;
    // The empty address is set before change runs, so a case that sets an address replaces it;
    // only the unreadable blob's expected profile is built without it.
    properties.setEmailAddress(QString());
    // An empty std::function means the plain default profile, as the date and empty-blob cases
    // use.
    if (change) {
        change(&properties);
    }
    return properties;
}

// One decoder input with its exact expected profile and warning log; the table of these drives the
// parameterised test below.
struct ProfileCase
{
    // Also the test's name suffix, so it must be unique within the table and made only of letters,
    // digits and underscores, as the name generator requires.
    const char *name;
    QByteArray blob;
    // Compared whole with operator==, so any field the decoder sets beyond the ones named makes
    // the case fail.
    UserProperties expected;
    // Warnings the decoder must log, in this order; none when empty.
    QStringList warnings;
};

// Test names print the case name.
void PrintTo(const ProfileCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case builds a top-level list of nested byte arrays, one per field, through the fixture
// helpers, except where a case breaks that shape on purpose.
std::vector<ProfileCase> profileCases()
{
    // The first element is a bare string instead of nested bytes: the decoder warns about index 0
    // and still reads the nickname field at index 1.
    ArgList notByteArray;
    notByteArray.appendString(QStringLiteral("loose"));
    notByteArray.appendByteArray(textField(5, QStringLiteral("Nick")));
    // A top-level list whose only element is nested bytes that do not parse as a field list, so
    // the failure is reported for that field rather than for the whole blob.
    ArgList unparsable;
    unparsable.appendByteArray(QByteArray("\xff", 1));

    // Warning positions count elements of the top-level list: in Keys14And0AreSkipped, key 14 sits
    // at 0 and key 0 at 2, while the key 2 field between them still decodes. Key 2 with an int64
    // value is likewise skipped alone, and the key 3 field after it still gives the middle name.
    return {
        {"FirstAndLastName",
         profileFields({textField(2, QStringLiteral("Ann")), textField(4, QStringLiteral("Lee"))}),
         profile([](UserProperties *p) {
             p->setFirstName(QStringLiteral("Ann"));
             p->setLastName(QStringLiteral("Lee"));
         }),
         {}},
        {"Keys14And0AreSkipped",
         profileFields({textField(14, QStringLiteral("x")), textField(2, QStringLiteral("Ann")),
                        textField(0, QStringLiteral("y"))}),
         profile([](UserProperties *p) { p->setFirstName(QStringLiteral("Ann")); }),
         {QStringLiteral("Invalid type of profile field at 0"), QStringLiteral("Invalid type of profile field at 2")}},
        {"DateOfBirthMinusOneIsNone", profileFields({dateField(-1)}), profile(), {}},
        {"JulianDay2451545", profileFields({dateField(2451545)}),
         profile([](UserProperties *p) { p->setDateOfBirth(QDate(2000, 1, 1)); }), {}},
        {"DateOutOfRangeIsNone", profileFields({dateField(784354017365)}), profile(), {}},
        {"OnlyTheFirstEmailAddress",
         profileFields({profileField(11,
                                     [](ArgList *l) {
                                         // Three addresses go in, but the expected profile keeps
                                         // only the first, replacing the empty default.
                                         l->appendStringList({QStringLiteral("a@x.org"), QStringLiteral("b@x.org"),
                                                              QStringLiteral("c@x.org")});
                                     })}),
         profile([](UserProperties *p) { p->setEmailAddress(QStringLiteral("a@x.org")); }), {}},
        {"ListsAndLaterDuplicateWins",
         profileFields({textField(7, QStringLiteral("Old")), textField(7, QStringLiteral("New")),
                        profileField(13, [](ArgList *l) { l->appendStringList({QStringLiteral("Main St 1")}); })}),
         profile([](UserProperties *p) {
             // Key 7 appears twice and the expectation takes the later value, so fields are
             // applied in list order, with later ones overwriting earlier ones.
             p->setJobTitle(QStringLiteral("New"));
             // Key 13 carries a string list that is expected to pass through whole as the postal
             // addresses, unlike key 11, which keeps one entry.
             p->setPostalAddresses({QStringLiteral("Main St 1")});
         }),
         {}},
        {"ValueOfTheWrongType",
         profileFields({profileField(2, [](ArgList *l) { l->appendInt64(5); }), textField(3, QStringLiteral("M"))}),
         profile([](UserProperties *p) { p->setMiddleName(QStringLiteral("M")); }),
         {QStringLiteral("Invalid value of profile field at 0")}},
        {"ElementNotAByteArray", notByteArray.toByteArray(),
         profile([](UserProperties *p) { p->setNickname(QStringLiteral("Nick")); }),
         {QStringLiteral("Serialized profile field at 0 has incorrect type")}},
        {"NestedBytesDoNotParse", unparsable.toByteArray(), profile(),
         {QStringLiteral("Failed to deserialize profile field at 0")}},
        {"EmptyBlob", QByteArray(), profile(), {}},
        {"UnreadableBlob", QByteArray("\xff\x01", 2), UserProperties(),
         {QStringLiteral("Invalid serialized profile fields data")}},
    };
}

// Empty fixture class; the cases arrive through GetParam().
class ProfileFieldsDecoding : public testing::TestWithParam<ProfileCase>
{
};

TEST_P(ProfileFieldsDecoding, Decode)
{
    const ProfileCase &c = GetParam();
    // Set up before the decoder runs; its entries are then filtered down to warnings.
    LogCapture log;
    // The streamed text, a second decode printed through toString(), is evaluated by gtest only
    // when the comparison fails, to show what was actually produced.
    EXPECT_EQ(V8ToV9DatabaseConvertor::userPropsFromSerializedProfileFields(c.blob), c.expected)
        << V8ToV9DatabaseConvertor::userPropsFromSerializedProfileFields(c.blob).toString().toStdString();
    QStringList warnings;
    // Only QtWarningMsg entries count, so debug or info output from the decoder cannot break the
    // comparison.
    for (const LogCapture::Entry &entry : log.entries()) {
        if (entry.type == QtWarningMsg) {
            warnings.append(entry.message);
        }
    }
    // QStringList equality checks order and count, so a duplicated or reordered warning fails just
    // as a missing one does.
    EXPECT_EQ(warnings, c.warnings);
}

// Builds one test per case; the lambda turns each case's name into the test name, e.g.
// Cases/ProfileFieldsDecoding.Decode/EmptyBlob.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileFieldsDecoding, testing::ValuesIn(profileCases()),
                         [](const testing::TestParamInfo<ProfileCase> &info) { return info.param.name; });

// Like ProfileCase, but the decoder writes two outputs, the message type and the properties, so
// both are expected.
struct MetadataCase
{
    const char *name;
    QByteArray blob;
    // Regular in every case whose blob sets no type, since the test starts from Regular.
    TextMessageType expectedType;
    TextMessageProperties expected;
    QStringList warnings;
};

// Test names print the case name.
void PrintTo(const MetadataCase &c, std::ostream *os)
{
    *os << c.name;
}

// Starts from High priority, matching what the test presets, so each case states only what its
// blob changes; change is called without a check, hence the no-op unchanged.
TextMessageProperties props(const std::function<void(TextMessageProperties *)> &change)
{
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    change(&properties);
    return properties;
}

// The blobs are flat lists alternating an 8-bit key with its value; the expectations pair key 1
// with the message type, 2 with a duration, 3 with the issue status, 4 with the issue type, 5 with
// an assignee and 6 with a nested property list.
std::vector<MetadataCase> metadataCases()
{
    // Serialises whatever the callback appends into one list blob; it builds both the outer
    // metadata and the nested property lists.
    const auto list = [](const std::function<void(ArgList *)> &fill) {
        ArgList l;
        fill(&l);
        return l.toByteArray();
    };
    // Wraps a property blob as the value of key 6, which the decoder parses as a second list of
    // 16-bit keys and byte-array values.
    const auto withProperties = [&](const QByteArray &propertiesBlob) {
        return list([&](ArgList *l) {
            l->appendInt8(6);
            l->appendByteArray(propertiesBlob);
        });
    };
    const auto unchanged = [](TextMessageProperties *) {};

    return {
        {"IssueOfTypeBug", list([](ArgList *l) {
             l->appendInt8(1);
             // Type value 256 is expected to yield Issue, and 512, in KeyWithoutValueAtTheEnd,
             // Meeting.
             l->appendInt16(256);
             l->appendInt8(4);
             // Value 3 under key 4 is expected as IssueType::Bug; under key 3, in the next case,
             // the same 3 means IssueStatus::InProgress.
             l->appendInt8(3);
         }),
         TextMessageType::Issue, props([](TextMessageProperties *p) { p->setIssueType(IssueType::Bug); }), {}},
        {"UnknownFirstKeyThenStatusAndAssignee", list([](ArgList *l) {
             // Unknown key 7 is reported at its position 0, and its value at 1 is skipped with it,
             // so decoding resumes at key 3 in position 2.
             l->appendInt8(7);
             l->appendInt16(256);
             l->appendInt8(3);
             l->appendInt8(3);
             l->appendInt8(5);
             // The assignee is read as a 64-bit user id and ends up as a one-element set.
             l->appendInt64(42);
         }),
         TextMessageType::Regular, props([](TextMessageProperties *p) {
             p->setIssueStatus(IssueStatus::InProgress);
             p->setIssueAssignees(FlatSet<qint64>{42});
         }),
         {QStringLiteral("Incorrect metadata type at 0")}},
        {"EmptyDurationLeavesItNull", list([](ArgList *l) {
             l->appendInt8(2);
             // An empty duration value is accepted without a warning and leaves the duration
             // unset.
             l->appendByteArray(QByteArray());
         }),
         TextMessageType::Regular, props(unchanged), {}},
        {"Duration", list([](ArgList *l) {
             l->appendInt8(2);
             // Eight little-endian bytes for each of the two numbers passed to DateTimeDuration,
             // in that order: 1700000000000, then 3600000.
             l->appendByteArray(littleEndian64(1700000000000) + littleEndian64(3600000));
         }),
         TextMessageType::Regular,
         props([](TextMessageProperties *p) { p->setDateTimeDuration(DateTimeDuration(1700000000000, 3600000)); }),
         {}},
        {"KeyWithoutValueAtTheEnd", list([](ArgList *l) {
             l->appendInt8(1);
             l->appendInt16(512);
             // Key 3 has no value after it; the warning names position 3, where the value would
             // be, and the type already read stays Meeting.
             l->appendInt8(3);
         }),
         TextMessageType::Meeting, props(unchanged), {QStringLiteral("Incorrect metadata value type at 3")}},
        {"ValueOfTheWrongType", list([](ArgList *l) {
             l->appendInt8(1);
             // Key 1 expects a 16-bit value; an 8-bit one is reported at position 1, the value's
             // index.
             l->appendInt8(1);
         }),
         TextMessageType::Regular, props(unchanged), {QStringLiteral("Incorrect metadata value type at 1")}},
        {"EditTimeAndReadMarks", withProperties(list([](ArgList *l) {
             // Property 1 is the last-edit time: the first eight little-endian bytes are read and
             // the trailing "tail" is ignored.
             l->appendInt16(1);
             l->appendByteArray(littleEndian64(1600000011500) + "tail");
             l->appendInt16(2);
             // Property 2 is one read mark, a user id then a time, each eight little-endian bytes;
             // here user 2 read at 1600000012500.
             l->appendByteArray(littleEndian64(2) + littleEndian64(1600000012500));
             l->appendInt16(3);
             // Property 3 is expected to change nothing and to log nothing.
             l->appendByteArray("ignored");
         })),
         TextMessageType::Regular, props([](TextMessageProperties *p) {
             p->setLastEditedUtcMillis(1600000011500);
             TextMessageReadTimestamps readTimestamps;
             readTimestamps.insert(2, 1600000012500);
             p->setTextMessageReadTimestamps(readTimestamps);
         }),
         {}},
        {"ShortEditTime", withProperties(list([](ArgList *l) {
             l->appendInt16(1);
             // Four bytes are too few for the 64-bit time, so only that property is dropped, with
             // a warning.
             l->appendByteArray("abcd");
         })),
         TextMessageType::Regular, props(unchanged), {QStringLiteral("Failed to read last edited timestamp")}},
        {"PropertyKeyOfTheWrongType", withProperties(list([](ArgList *l) {
             // An 8-bit key is reported at index 0; the int16 key 4 at index 2 gets the same
             // warning, and neither value changes the properties.
             l->appendInt8(1);
             l->appendByteArray(littleEndian64(5));
             l->appendInt16(4);
             l->appendByteArray(littleEndian64(5));
         })),
         TextMessageType::Regular, props(unchanged),
         {QStringLiteral("Incorrect property key type at 0"), QStringLiteral("Incorrect property key type at 2")}},
        {"PropertyValueNotBytes", withProperties(list([](ArgList *l) {
             l->appendInt16(1);
             // The value must be a byte array; an int64 here is reported at index 0, the key's
             // position.
             l->appendInt64(5);
         })),
         TextMessageType::Regular, props(unchanged), {QStringLiteral("Incorrect property data type at 0")}},
        {"UnreadableProperties", withProperties(QByteArray("\xee", 1)), TextMessageType::Regular, props(unchanged),
         {QStringLiteral("Incorrect metadata properties data")}},
        {"EmptyBlob", QByteArray(), TextMessageType::Regular, props(unchanged), {}},
        {"UnreadableBlob", QByteArray("\x08\x01", 2), TextMessageType::Regular, props(unchanged),
         {QStringLiteral("Incorrect serialized message metadata data")}},
    };
}

class MetadataDecoding : public testing::TestWithParam<MetadataCase>
{
};

// The caller's values (a priority already set) survive what the blob does
// not mention.
TEST_P(MetadataDecoding, Decode)
{
    const MetadataCase &c = GetParam();
    LogCapture log;
    // The outputs are preset rather than defaulted: the decoder only overwrites what the blob
    // contains, so EmptyBlob and every failure case must leave Regular and High priority in place.
    TextMessageType type = TextMessageType::Regular;
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    // Results come back only through the two pointers.
    V8ToV9DatabaseConvertor::processSerializedTextMessageMetadata(c.blob, &type, &properties);
    EXPECT_EQ(type, c.expectedType);
    // Compared whole, so a stray field from a skipped key would fail here.
    EXPECT_EQ(properties, c.expected) << properties.toString().toStdString();
    QStringList warnings;
    for (const LogCapture::Entry &entry : log.entries()) {
        if (entry.type == QtWarningMsg) {
            warnings.append(entry.message);
        }
    }
    // The same ordered comparison as for profiles; the metadata cases expect at most two warnings.
    EXPECT_EQ(warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, MetadataDecoding, testing::ValuesIn(metadataCases()),
                         [](const testing::TestParamInfo<MetadataCase> &info) { return info.param.name; });

} // namespace
