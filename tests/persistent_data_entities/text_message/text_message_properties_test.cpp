/*
 * Exercises the binary form of text message properties: the writer's map of key to value, the
 * lenient fromByteArray that falls back to defaults and logs for each missing enumeration, the
 * strict fromReceivedByteArray that either accepts a whole blob or leaves its target untouched,
 * and readTimestampsFromByteArray that decodes only the read marks. fullProperties builds a value
 * with every member off its default, and keysOf lists the keys of a written blob by reading it as
 * a flat ArgList. Each test that cares about logging opens a LogCapture first and then checks
 * which messages it collected.
 */
#include "persistent_data_entities/text_message/text_message_properties.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every member is set away from its default: repliedTo 0 differs from the default -1, and read
// marks and assignees are given out of order so the round trip also shows that they come back
// sorted.
TextMessageProperties fullProperties()
{
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::Blocker);
    properties.setLastEditedUtcMillis(1700000000123);
    properties.textMessageReadTimestamps().insert(4, 40);
    properties.textMessageReadTimestamps().insert(2, 20);
    properties.setIssueType(IssueType::MergeRequest);
    properties.setIssueStatus(IssueStatus::Declined);
    properties.setIssueAssignees(FlatSet<qint64>{8, 3});
    properties.setDateTimeDuration(DateTimeDuration(1700000000000, 3600000));
    properties.setRepliedToTextMessageId(0);
    properties.textMessageUserReactions().setUserReaction(4, QStringLiteral("A"));
    return properties;
}

// A written blob is a flat ArgList of alternating key and value, so the keys sit at even indices;
// for the nine-key default blob those are indices 0, 2, up to 16. Values are skipped unread.
QList<qint16> keysOf(const QByteArray &blob)
{
    ArgList list;
    EXPECT_TRUE(ArgList::fromByteArray(blob, &list));
    QList<qint16> keys;
    for (qsizetype i = 0; i < list.count(); i += 2) {
        qint16 key = 0;
        EXPECT_TRUE(list.getInt16(i, &key));
        keys.append(key);
    }
    return keys;
}

TEST(TextMessageProperties, DefaultRoundTripsSilentlyWithAllNineKeys)
{
    LogCapture log;
    const TextMessageProperties defaults;
    const QByteArray blob = defaults.toByteArray();
    // The writer emits all nine keys in ascending order even when every member holds its default.
    EXPECT_EQ(keysOf(blob), (QList<qint16>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Reading the defaults back must log nothing, since every enumeration key is present.
    EXPECT_EQ(TextMessageProperties::fromByteArray(blob), defaults);
    EXPECT_TRUE(log.entries().isEmpty());

    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(blob, &map));
    EXPECT_EQ(map.int8Value(1, 0), 3);
    // Key 8 holds -1, the same value as the repliedTo default shown in the debug text.
    EXPECT_EQ(map.int64Value(8, 0), -1);
    // Nobody read, no meeting, no reactions: empty byte arrays.
    for (qint16 key : {3, 7, 9}) {
        // Preset to a non-empty value so that an empty result proves getByteArray overwrote it.
        QByteArray value("x");
        EXPECT_TRUE(map.getByteArray(key, &value));
        EXPECT_TRUE(value.isEmpty()) << key;
    }
}

TEST(TextMessageProperties, EveryMemberRoundTrips)
{
    const TextMessageProperties properties = fullProperties();
    const TextMessageProperties read = TextMessageProperties::fromByteArray(properties.toByteArray());
    EXPECT_EQ(read, properties);
    EXPECT_EQ(read.priority(), TextMessagePriority::Blocker);
    EXPECT_EQ(read.lastEditedUtcMillis(), 1700000000123);
    // Read marks inserted for user 4 and then user 2 come back sorted by user id.
    EXPECT_EQ(read.textMessageReadTimestamps().userIds(), (QList<qint64>{2, 4}));
    EXPECT_EQ(read.issueType(), IssueType::MergeRequest);
    EXPECT_EQ(read.issueStatus(), IssueStatus::Declined);
    // The FlatSet orders the assignees, which were given as 8 and 3.
    EXPECT_EQ(read.issueAssignees().values(), (QList<qint64>{3, 8}));
    EXPECT_EQ(read.dateTimeDuration(), DateTimeDuration(1700000000000, 3600000));
    EXPECT_EQ(read.repliedToTextMessageId(), 0);
    EXPECT_EQ(read.textMessageUserReactions(), properties.textMessageUserReactions());
    // Re-serializing what was read must give identical bytes, so the round trip drops and reorders
    // nothing.
    EXPECT_EQ(read.toByteArray(), properties.toByteArray());

    // Each member takes part in equality.
    TextMessageProperties other = properties;
    // Reactions, read marks and repliedTo are each changed alone on a fresh copy; if equality
    // skipped one of them, that copy would still compare equal.
    other.textMessageUserReactions().setUserReaction(5, QStringLiteral("B"));
    EXPECT_NE(other, properties);
    other = properties;
    other.textMessageReadTimestamps().insert(2, 21);
    EXPECT_NE(other, properties);
    other = properties;
    other.setRepliedToTextMessageId(-1);
    EXPECT_NE(other, properties);
}

TEST(TextMessageProperties, EmptyBlobGivesDefaultsAfterThreeMessages)
{
    LogCapture log;
    // An empty blob is not handled like the unparsable bytes of the next test: each of the three
    // enumeration reads finds nothing and logs, and every member falls back to its default.
    EXPECT_EQ(TextMessageProperties::fromByteArray(QByteArray()), TextMessageProperties());
    EXPECT_EQ(log.count(QStringLiteral("Unexpected value: -1")), 3);
    // Exactly three entries, so the other six absent keys fall back without a message.
    EXPECT_EQ(log.entries().size(), 3);
}

TEST(TextMessageProperties, BytesThatAreNotAnArgMapGiveDefaultsSilently)
{
    // The odd-count list holds a lone key with no value, so it cannot pair up as a map; in all
    // three cases the reader gives defaults and, unlike the empty blob, logs no enumeration
    // message.
    for (const QByteArray &bytes : {QByteArray("\x00", 1), QByteArray("garbage"), [] {
             ArgList oddCount;
             oddCount.appendInt16(1);
             return oddCount.toByteArray();
         }()}) {
        LogCapture log;
        EXPECT_EQ(TextMessageProperties::fromByteArray(bytes), TextMessageProperties());
        // The read-timestamp shortcut also yields an empty set for these bytes.
        EXPECT_TRUE(TextMessageProperties::readTimestampsFromByteArray(bytes).isEmpty());
        EXPECT_TRUE(log.entries().isEmpty());
    }
}

TEST(TextMessageProperties, AbsentOrMistypedKeys)
{
    ArgMap map;
    map.setInt8(1, 4);                           // Low
    map.setInt32(4, 3);                          // an Int32 where an Int8 belongs: absent
    map.setInt8(5, 6);                           // no status 6
    map.setInt64List(6, {5, 3, 5});              // sorted, duplicates dropped
    map.setByteArray(7, QByteArray(8, '\x01'));  // wrong length: no meeting time
    map.setString(9, QStringLiteral("nope"));    // not reactions: none
    map.setInt64(42, 7);                         // unknown keys are ignored
    LogCapture log;
    // Messages arrive in key order: the absent issue type at key 4 logs -1, status 6 at key 5 logs
    // its value, and the 8-byte meeting time at key 7 logs its length. The assignees, reactions
    // and unknown key log nothing.
    const TextMessageProperties read = TextMessageProperties::fromByteArray(map.toByteArray());
    EXPECT_EQ(read.priority(), TextMessagePriority::Low);
    // Keys 2 and 8 are absent and fall back without a message, to 0 and -1.
    EXPECT_EQ(read.lastEditedUtcMillis(), 0);
    EXPECT_EQ(read.issueType(), IssueType::Task);
    EXPECT_EQ(read.issueStatus(), IssueStatus::Backlog);
    EXPECT_EQ(read.issueAssignees().values(), (QList<qint64>{3, 5}));
    EXPECT_TRUE(read.dateTimeDuration().isNull());
    EXPECT_EQ(read.repliedToTextMessageId(), -1);
    EXPECT_TRUE(read.textMessageUserReactions().isEmpty());
    EXPECT_EQ(log.messages(), (QStringList{QStringLiteral("Unexpected value: -1"), QStringLiteral("Unexpected value: 6"),
                                           QStringLiteral("Wrong serializedForm.length() 8")}));
}

// A client's blob is read whole or refused, and never logs: the lenient
// reader's complaints are critical, which nothing a client sends may be.
TEST(TextMessageProperties, ReceivedBlobIsReadWholeOrRefusedSilently)
{
    const TextMessageProperties full = fullProperties();
    // Parses the full blob into a map, overwrites one key through the given setter and writes the
    // map back, so each refused case differs from an accepted blob at a single key.
    const auto withKey = [&full](qint16 key, const std::function<void(ArgMap *, qint16)> &set) {
        ArgMap map;
        EXPECT_TRUE(ArgMap::fromByteArray(full.toByteArray(), &map));
        set(&map, key);
        return map.toByteArray();
    };
    // int8, bytes and int64 each bind a value and return a setter for withKey, which supplies the
    // key.
    const auto int8 = [](qint8 value) { return [value](ArgMap *map, qint16 key) { map->setInt8(key, value); }; };
    const auto bytes = [](const QByteArray &value) {
        return [value](ArgMap *map, qint16 key) { map->setByteArray(key, value); };
    };
    const auto int64 = [](qint64 value) { return [value](ArgMap *map, qint16 key) { map->setInt64(key, value); }; };
    // Only the three enumerations are required; the writer always writes the rest.
    ArgMap enumerationsOnly;
    // Only keys 1, 4 and 5 are set; reading this must still give defaults for the other six
    // members.
    enumerationsOnly.setInt8(1, 2);
    enumerationsOnly.setInt8(4, 3);
    enumerationsOnly.setInt8(5, 1);

    struct Case
    {
        const char *name;
        QByteArray blob;
        bool isRead;
    };
    // The refused cases cover a priority out of range, and one sent as Int64 3 even though an Int8
    // 3 is what the writer puts there for the default. They also cover an issue type of 0, a
    // 5-byte meeting time and reactions that fail to parse.
    const QList<Case> cases{
        {"every member", full.toByteArray(), true},
        {"the defaults", TextMessageProperties().toByteArray(), true},
        {"the enumerations alone", enumerationsOnly.toByteArray(), true},
        {"an unknown key besides", withKey(40, int64(1)), true},
        {"empty", QByteArray(), false},
        {"not an ArgMap", QByteArray("\x01\x02\x03"), false},
        {"priority past the enumeration", withKey(1, int8(6)), false},
        {"priority negative", withKey(1, int8(-1)), false},
        {"priority of another type", withKey(1, int64(3)), false},
        {"issue type 0", withKey(4, int8(0)), false},
        {"issue status past the enumeration", withKey(5, int8(100)), false},
        {"meeting time of 5 bytes", withKey(7, bytes(QByteArray(5, 'm'))), false},
        {"reactions that are no ArgList", withKey(9, bytes(QByteArray("\x00\x01", 2))), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LogCapture log;
        // The target starts as the full value with lastEdited set to 42. An accepted
        // enumerations-only blob must then match fromByteArray, whose lastEdited is 0, so an
        // accepted read also overwrites members the blob omits.
        TextMessageProperties read = fullProperties();
        read.setLastEditedUtcMillis(42);
        const TextMessageProperties before = read;
        EXPECT_EQ(TextMessageProperties::fromReceivedByteArray(c.blob, &read), c.isRead);
        if (c.isRead) {
            EXPECT_EQ(read, TextMessageProperties::fromByteArray(c.blob));
        } else {
            // A refused blob must leave every member as it was, including the marker 42.
            EXPECT_EQ(read, before);
        }
        // On failure, the captured messages are printed to show what was logged.
        EXPECT_TRUE(log.entries().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(TextMessageProperties, ReadTimestampsAloneFromABlob)
{
    LogCapture log;
    const TextMessageProperties properties = fullProperties();
    // For a complete blob the shortcut agrees with the full properties.
    EXPECT_EQ(TextMessageProperties::readTimestampsFromByteArray(properties.toByteArray()),
              properties.textMessageReadTimestamps());

    // Only key 3 is decoded: broken enumerations and meeting bytes elsewhere go unnoticed.
    ArgMap map;
    // Key 1 holds 99 and key 7 a 3-byte meeting time, both of which the full reader would complain
    // about, yet only the content of key 3 is returned.
    map.setInt8(1, 99);
    map.setByteArray(7, QByteArray(3, '\x00'));
    TextMessageReadTimestamps expected;
    expected.insert(9, 90);
    map.setByteArray(3, expected.toByteArray());
    EXPECT_EQ(TextMessageProperties::readTimestampsFromByteArray(map.toByteArray()), expected);
    // An empty blob gives no read marks and, unlike fromByteArray, logs nothing.
    EXPECT_TRUE(TextMessageProperties::readTimestampsFromByteArray(QByteArray()).isEmpty());
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(TextMessageProperties, DebugText)
{
    // Members print as name=value in declaration order; the user reactions are not printed at all,
    // as the second check shows.
    EXPECT_EQ(TextMessageProperties().toString().toStdString(),
              "TextMessageProperties[m_priority.name()=Normal, m_lastEditedUtcMillis=0, "
              "m_textMessageReadTimestamps=TextMessageReadTimestamps[], m_issueType.name()=Task, "
              "m_issueStatus.name()=Backlog, m_issueAssignees={}, "
              "m_dateTimeDuration.toDebugString()=DateTimeDuration[Null], m_repliedToTextMessageId=-1]");

    TextMessageProperties properties;
    properties.setIssueAssignees(FlatSet<qint64>{8, 3});
    properties.textMessageReadTimestamps().insert(2, 50);
    properties.textMessageUserReactions().setUserReaction(1, QStringLiteral("A"));
    // Assignees print sorted as {3,8} and read marks as user:time, while the reaction set for user
    // 1 does not appear.
    EXPECT_EQ(properties.toString().toStdString(),
              "TextMessageProperties[m_priority.name()=Normal, m_lastEditedUtcMillis=0, "
              "m_textMessageReadTimestamps=TextMessageReadTimestamps[2:50], m_issueType.name()=Task, "
              "m_issueStatus.name()=Backlog, m_issueAssignees={3,8}, "
              "m_dateTimeDuration.toDebugString()=DateTimeDuration[Null], m_repliedToTextMessageId=-1]");
}

} // namespace
