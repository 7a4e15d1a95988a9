/*
 * Checks two per-message records. Read timestamps are back-to-back pairs of 8-byte user id and
 * time, written ascending by user id and read in whole pairs; a trailing partial pair is ignored
 * silently, and a later pair of the same user wins. Reactions are groups of users sharing one
 * text, and setUserReaction adds, moves or withdraws one user. The expected texts keep groups
 * sorted largest first by a stable sort, with users ordered by reaction time. Their byte form,
 * built by hand through reactionsBlob, is an ArgList of group count, then per group its text, user
 * count, and user id and time pairs.
 */
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"
#include "persistent_data_entities/text_message/text_message_user_reactions.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

namespace {

// Each pair becomes 16 bytes, the form TextMessageReadTimestamps writes.
QByteArray int64Pairs(const QList<std::pair<qint64, qint64>> &pairs)
{
    QByteArray bytes;
    for (const auto &[a, b] : pairs) {
        ByteArrayUtil::appendInt64(&bytes, a);
        ByteArrayUtil::appendInt64(&bytes, b);
    }
    return bytes;
}

// "B(2,3) A(1)": each group's text and its users in order.
std::string describe(const TextMessageUserReactions &reactions)
{
    QStringList groups;
    for (const TextMessageUserReactions::Group &group : reactions.groups()) {
        QStringList users;
        for (const TextMessageUserReaction &reaction : group) {
            users.append(QString::number(reaction.userId()));
        }
        // An empty group has no text to show and prints as "()".
        const QString text = group.isEmpty() ? QString() : group.first().reaction();
        groups.append(text + QLatin1Char('(') + users.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    return groups.join(QLatin1Char(' ')).toStdString();
}

struct StoredGroup
{
    QString text;
    QList<std::pair<qint64, qint64>> userAndTime;
};

// The reactions byte form written by hand, so that tests can store what
// setUserReaction() never makes.
QByteArray reactionsBlob(const QList<StoredGroup> &groups, qint32 groupCount)
{
    ArgList args;
    // groupCount is written as given, so it may disagree with the groups that follow.
    args.appendInt32(groupCount);
    for (const StoredGroup &group : groups) {
        args.appendString(group.text);
        args.appendInt32(qint32(group.userAndTime.size()));
        for (const auto &[userId, time] : group.userAndTime) {
            args.appendInt64(userId);
            args.appendInt64(time);
        }
    }
    return args.toByteArray();
}

QByteArray reactionsBlob(const QList<StoredGroup> &groups)
{
    return reactionsBlob(groups, qint32(groups.size()));
}

TEST(TextMessageReadTimestamps, ReadsWholePairsOnly)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QList<std::pair<qint64, qint64>> expected;
    };
    // Every case logs nothing: a rest shorter than 16 bytes is dropped whatever it holds. Pairs
    // come out ascending by user id, not in stored order.
    const Case cases[] = {
        {"empty", QByteArray(), {}},
        {"rest of 15 bytes", QByteArray(15, '\x01'), {}},
        {"one pair and a 4-byte rest", int64Pairs({{3, 30}}) + QByteArray(4, '\x07'), {{3, 30}}},
        {"two pairs and a user id without its time", int64Pairs({{3, 30}, {1, 10}}) + int64Pairs({{8, 0}}).left(8),
         {{1, 10}, {3, 30}}},
        {"a later pair of the same user wins", int64Pairs({{5, 100}, {5, 90}}), {{5, 90}}},
        {"negative numbers", int64Pairs({{-2, -20}}), {{-2, -20}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const TextMessageReadTimestamps read = TextMessageReadTimestamps::fromByteArray(c.bytes);
        QList<std::pair<qint64, qint64>> entries;
        for (auto it = read.begin(); it != read.end(); ++it) {
            entries.append({it.key(), it.value()});
        }
        EXPECT_EQ(entries, c.expected);
        EXPECT_TRUE(log.entries().isEmpty());
    }
}

TEST(TextMessageReadTimestamps, WritesAscendingAndPrints)
{
    TextMessageReadTimestamps timestamps;
    EXPECT_TRUE(timestamps.toByteArray().isEmpty());
    EXPECT_EQ(timestamps.toString().toStdString(), "TextMessageReadTimestamps[]");

    timestamps.insert(9, 100);
    timestamps.insert(2, 50);
    EXPECT_EQ(timestamps.toByteArray(), int64Pairs({{2, 50}, {9, 100}}));
    EXPECT_EQ(timestamps.toString().toStdString(), "TextMessageReadTimestamps[2:50, 9:100]");
    EXPECT_EQ(timestamps.userIds(), (QList<qint64>{2, 9}));
    EXPECT_EQ(TextMessageReadTimestamps::fromByteArray(timestamps.toByteArray()), timestamps);

    // insert replaces the time of a user already present, so the old blob now reads as a different
    // object.
    timestamps.insert(9, 120);
    EXPECT_EQ(timestamps.value(9), 120);
    EXPECT_TRUE(timestamps.contains(2));
    EXPECT_FALSE(timestamps.contains(3));
    EXPECT_NE(TextMessageReadTimestamps::fromByteArray(int64Pairs({{2, 50}, {9, 100}})), timestamps);
    timestamps.clear();
    EXPECT_EQ(timestamps, TextMessageReadTimestamps());
}

TEST(TextMessageUserReactions, ExampleSequence)
{
    TextMessageUserReactions reactions;
    // Step by step: B overtakes A on reaching two users; user 1 moving to B empties and drops A;
    // repeating a reaction withdraws it; a null text and an empty one both withdraw the user; an
    // emptied group disappears.
    const struct
    {
        qint64 userId;
        QString reaction;
        const char *expected;
    } steps[] = {
        {1, QStringLiteral("A"), "A(1)"},
        {2, QStringLiteral("B"), "A(1) B(2)"},
        {3, QStringLiteral("B"), "B(2,3) A(1)"},
        {1, QStringLiteral("B"), "B(2,3,1)"},
        {1, QStringLiteral("B"), "B(2,3)"}, // the same reaction again withdraws it
        {2, QString(), "B(3)"},
        {3, QStringLiteral(""), ""},
        {3, QString(), ""}, // nothing to withdraw
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.expected);
        reactions.setUserReaction(step.userId, step.reaction);
        EXPECT_EQ(describe(reactions), step.expected);
    }
    EXPECT_TRUE(reactions.isEmpty());
    EXPECT_TRUE(reactions.toByteArray().isEmpty());
}

TEST(TextMessageUserReactions, EqualCountsKeepTheOlderGroupFirst)
{
    TextMessageUserReactions reactions;
    reactions.setUserReaction(1, QStringLiteral("A"));
    reactions.setUserReaction(2, QStringLiteral("B"));
    reactions.setUserReaction(3, QStringLiteral("C"));
    EXPECT_EQ(describe(reactions), "A(1) B(2) C(3)");
    reactions.setUserReaction(4, QStringLiteral("C"));
    // Stable sort by size: C grows to two and rises above A and B, which keep their order.
    EXPECT_EQ(describe(reactions), "C(3,4) A(1) B(2)");
    reactions.setUserReaction(5, QStringLiteral("B"));
    EXPECT_EQ(describe(reactions), "C(3,4) B(2,5) A(1)");
    reactions.setUserReaction(3, QString());
    // C shrinks to one and sorts after B, yet stays before the equal A because it was ahead of it.
    EXPECT_EQ(describe(reactions), "B(2,5) C(4) A(1)");
    // Texts are compared exactly.
    reactions.setUserReaction(6, QStringLiteral("a"));
    EXPECT_EQ(describe(reactions), "B(2,5) C(4) A(1) a(6)");
}

TEST(TextMessageUserReactions, ChangingTheReactionMovesTheUserWithANewTime)
{
    TextMessageUserReactions reactions;
    reactions.setUserReaction(7, QStringLiteral("B"));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    reactions.setUserReaction(7, QStringLiteral("C"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(describe(reactions), "C(7)");
    // The moved user's time is taken at the call, between the two clock readings.
    const qint64 time = reactions.groups().first().first().reactionUtcMillis();
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
}

TEST(TextMessageUserReactions, NegativeUserIdChangesNothing)
{
    TextMessageUserReactions reactions;
    reactions.setUserReaction(1, QStringLiteral("A"));
    const TextMessageUserReactions before = reactions;
    // Negative user ids are ignored for both setting and withdrawing.
    reactions.setUserReaction(-3, QStringLiteral("A"));
    reactions.setUserReaction(-3, QString());
    EXPECT_EQ(reactions, before);
}

TEST(TextMessageUserReactions, NewReactionStandsBeforeLaterOnes)
{
    const qint64 future = QDateTime::currentMSecsSinceEpoch() + 3600000;
    TextMessageUserReactions reactions = TextMessageUserReactions::fromByteArray(
        reactionsBlob({{QStringLiteral("A"), {{5, 10}, {6, future}}}}));
    // The new reaction gets the current time, so it sorts between user 5 at time 10 and user 6 an
    // hour ahead.
    reactions.setUserReaction(7, QStringLiteral("A"));
    EXPECT_EQ(describe(reactions), "A(5,7,6)");
}

TEST(TextMessageUserReactions, AUserStoredTwiceEndsWithOneReaction)
{
    // setUserReaction() never stores a user twice, but a blob can.
    TextMessageUserReactions reactions = TextMessageUserReactions::fromByteArray(reactionsBlob(
        {{QStringLiteral("A"), {{1, 10}, {2, 11}}}, {QStringLiteral("C"), {{1, 12}}}}));
    ASSERT_EQ(describe(reactions), "A(1,2) C(1)");
    // Setting a reaction first removes the user from every group, so C, once emptied, is dropped,
    // and B is added at the end.
    reactions.setUserReaction(1, QStringLiteral("B"));
    EXPECT_EQ(describe(reactions), "A(2) B(1)");

    reactions = TextMessageUserReactions::fromByteArray(reactionsBlob(
        {{QStringLiteral("A"), {{1, 10}, {2, 11}}}, {QStringLiteral("C"), {{1, 12}}}}));
    // Withdrawing likewise removes user 1 from both groups.
    reactions.setUserReaction(1, QString());
    EXPECT_EQ(describe(reactions), "A(2)");
}

TEST(TextMessageUserReactions, ByteForm)
{
    EXPECT_TRUE(TextMessageUserReactions().toByteArray().isEmpty());
    EXPECT_TRUE(TextMessageUserReactions::fromByteArray(QByteArray()).isEmpty());

    const QByteArray oneReaction = TextMessageUserReactions::fromByteArray(
                                       reactionsBlob({{QStringLiteral("A"), {{1, 2}}}}))
                                       .toByteArray();
    // Rewriting a hand-made blob must give exactly these bytes, which ties the writer to the
    // element encoding ArgList uses.
    EXPECT_EQ(oneReaction, QByteArray::fromHex("06 01000000"
                                               "1a 01000000 41"
                                               "06 01000000"
                                               "08 0100000000000000"
                                               "08 0200000000000000"));

    TextMessageUserReactions reactions;
    reactions.setUserReaction(1, QString::fromUtf8("\xF0\x9F\x91\x8D"));
    reactions.setUserReaction(2, QString::fromUtf8("\xF0\x9F\x91\x8D"));
    reactions.setUserReaction(3, QStringLiteral("ok"));
    const TextMessageUserReactions read = TextMessageUserReactions::fromByteArray(reactions.toByteArray());
    // Two users on one text and one on another must round-trip to an equal object and identical
    // bytes.
    EXPECT_EQ(read, reactions);
    EXPECT_EQ(read.toByteArray(), reactions.toByteArray());
}

TEST(TextMessageUserReactions, ReadingTidiesGroupsButKeepsTheirOrder)
{
    LogCapture log;
    const TextMessageUserReactions reactions = TextMessageUserReactions::fromByteArray(reactionsBlob({
        {QStringLiteral("A"), {{5, 20}, {-1, 10}}},        // user -1 is a null reaction
        {QStringLiteral("B"), {{1, 30}, {2, 10}, {3, 30}}}, // by time, equal times in stored order
        {QStringLiteral("C"), {}},                          // an empty group stays
    }));
    EXPECT_EQ(describe(reactions), "A(5) B(2,1,3) ()");
    // Dropping user -1 leaves the group's remaining reaction with its own stored time of 20.
    EXPECT_EQ(reactions.groups().at(0).first().reactionUtcMillis(), 20);
    EXPECT_TRUE(log.entries().isEmpty());

    // A blob's group order is not re-sorted, and elements after the last group are ignored.
    QByteArray blob = reactionsBlob({{QStringLiteral("A"), {{1, 1}}}, {QStringLiteral("B"), {{2, 2}, {3, 3}}}});
    ArgList extra;
    extra.appendString(QStringLiteral("ignored"));
    blob += extra.toByteArray();
    // The trailing string is never reached, as only the counted groups are read.
    EXPECT_EQ(describe(TextMessageUserReactions::fromByteArray(blob)), "A(1) B(2,3)");
}

TEST(TextMessageUserReactions, UnreadableBlobsGiveNoReactions)
{
    // One group with one reaction, cut before the reaction's time (its last 9 bytes).
    const QByteArray cut = reactionsBlob({{QStringLiteral("A"), {{1, 10}}}}).chopped(9);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *logged; // nullptr: nothing logged
    };
    // Element indices run: group count 0, text 1, user count 2, then user id and time from 3. A
    // second reaction or group would start at index 5, which is also where a huge count fails.
    const Case cases[] = {
        {"ends inside a reaction", cut, "Cannot read qint64 by index 4"},
        {"ends inside an element", cut + QByteArray("\x08\x01", 2), "Cannot create ArgList from QByteArray"},
        {"count promises a second reaction", [] {
             ArgList args;
             args.appendInt32(1);
             args.appendString(QStringLiteral("A"));
             args.appendInt32(2);
             args.appendInt64(1);
             args.appendInt64(10);
             return args.toByteArray();
         }(),
         "Cannot read qint64 by index 5"},
        {"count promises a second group", reactionsBlob({{QStringLiteral("A"), {{1, 10}}}}, 2),
         "Cannot read QString by index 5"},
        {"huge group count", reactionsBlob({{QStringLiteral("A"), {{1, 10}}}}, std::numeric_limits<qint32>::max()),
         "Cannot read QString by index 5"},
        {"not an ArgList", QByteArray("\x00\x01", 2), "Cannot create ArgList from QByteArray"},
        {"group count of another type", [] {
             ArgList args;
             args.appendInt64(1);
             return args.toByteArray();
         }(),
         "Cannot read qint32 by index 0"},
        {"group count -1", reactionsBlob({}, -1), nullptr},
        {"group count 0 with a group behind it", reactionsBlob({{QStringLiteral("A"), {{1, 10}}}}, 0), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Whatever fails, the result has no reactions at all, not even the groups read before the
        // failure.
        EXPECT_TRUE(TextMessageUserReactions::fromByteArray(c.bytes).isEmpty());
        // A negative or zero group count reads no groups and logs nothing, even with groups stored
        // behind it.
        if (c.logged == nullptr) {
            EXPECT_TRUE(log.entries().isEmpty());
        } else {
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
            EXPECT_TRUE(log.entries().first().message.contains(QLatin1String(c.logged)))
                << log.entries().first().message.toStdString();
        }
    }
}

TEST(TextMessageUserReaction, Equality)
{
    // Reactions with a null text or with user -1 compare equal to each other whatever their other
    // fields; an empty text with user 0 is a real reaction.
    EXPECT_EQ(TextMessageUserReaction(), TextMessageUserReaction(QString(), 4, 99));
    EXPECT_EQ(TextMessageUserReaction(QStringLiteral("A"), -1, 1), TextMessageUserReaction(QString(), 4, 2));
    EXPECT_TRUE(TextMessageUserReaction(QStringLiteral("A"), -1, 1).isNull());
    EXPECT_FALSE(TextMessageUserReaction(QStringLiteral(""), 0, 1).isNull());
    EXPECT_NE(TextMessageUserReaction(QStringLiteral(""), 0, 1), TextMessageUserReaction());

    const TextMessageUserReaction a(QStringLiteral("A"), 1, 5);
    EXPECT_EQ(a, TextMessageUserReaction(QStringLiteral("A"), 1, 5));
    // Non-null reactions differ on any field, and texts compare case-sensitively.
    EXPECT_NE(a, TextMessageUserReaction(QStringLiteral("a"), 1, 5));
    EXPECT_NE(a, TextMessageUserReaction(QStringLiteral("A"), 2, 5));
    EXPECT_NE(a, TextMessageUserReaction(QStringLiteral("A"), 1, 6));
}

} // namespace
