/*
 * Tests DiscussionChart, a per-room record of which messages are top level, which comments sit
 * under which parent, and when each message was created, together with the serializer for its two
 * maps. The tests cover the null chart, the exact byte form and each case of the insert and delete
 * modifiers. A long random run checks the incrementally kept chart against one rebuilt from a row
 * map. They also check that broken blobs either read as null or leave the target untouched, each
 * with one critical log line. chartMessage builds messages in room kRoomId, and buildFromRows
 * plays the role of storage building a chart from rows.
 */
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/discussion_chart/discussion_chart_serializer.h"
#include "persistent_data_entities/text_message/text_message.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>

#include <map>

namespace {

// Room of every chart and message here. The modifiers reject messages that carry any other room.
constexpr qint64 kRoomId = 5;

TextMessage chartMessage(qint64 id, qint64 parentId, qint64 createdUtcMillis = 0, qint64 roomId = kRoomId)
{
    // Passing 0 as the creation time means id * 10; for example, message 7 gets 70. A test
    // therefore cannot ask for a creation time of 0.
    return TextMessage(id, 1, roomId, parentId, TextMessageType::Regular, TextMarkupType::TextPlain,
                       QStringLiteral("text"), TextMessageProperties(), createdUtcMillis == 0 ? id * 10 : createdUtcMillis,
                       0);
}

DiscussionChart emptyChart()
{
    return DiscussionChart(kRoomId, {}, {}, {});
}

// The chart as the storage builds it from the message table: rows in
// ascending id order.
DiscussionChart buildFromRows(const std::map<qint64, TextMessage> &rows)
{
    FlatSet<qint64> topLevel;
    QMap<qint64, FlatSet<qint64>> children;
    QMap<qint64, qint64> created;
    for (const auto &[id, m] : rows) {
        // A parent id below 1 marks a top-level message. Any other id is added to its parent's
        // child set, and the entry is created on first use.
        if (m.parentTextMessageId() < 1) {
            topLevel.insert(id);
        } else {
            children[m.parentTextMessageId()].insert(id);
        }
        created.insert(id, m.createdUtcMillis());
    }
    return DiscussionChart(kRoomId, topLevel, children, created);
}

// Joins the ids with commas in the set's order, so each expected string also checks the sorting.
std::string idsText(const FlatSet<qint64> &set)
{
    QStringList texts;
    for (qint64 id : set.values()) {
        texts.append(QString::number(id));
    }
    return texts.join(QLatin1Char(',')).toStdString();
}

TEST(DiscussionChart, NullChart)
{
    const DiscussionChart null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.roomId(), 0);
    EXPECT_TRUE(null.topLevelTextMessageIds().values().isEmpty());
    EXPECT_TRUE(null.toByteArray().isEmpty());

    LogCapture log;
    EXPECT_TRUE(DiscussionChart::fromByteArray(QByteArray()).isNull());
    EXPECT_TRUE(log.entries().isEmpty());

    DiscussionChart chart;
    // On a null chart each modifier changes nothing and logs one line, as the counts below check.
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(1, 0));
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(1, 0));
    EXPECT_EQ(chart, DiscussionChart());
    EXPECT_EQ(log.count(QStringLiteral("The modifier method cannot be called on a null DiscussionChart.")), 2);
    EXPECT_EQ(log.entries().size(), 2);
}

TEST(DiscussionChart, EmptyChartIs24Bytes)
{
    const QByteArray bytes = emptyChart().toByteArray();
    // Pins the exact bytes of an empty chart, so any change to the byte form shows up here.
    EXPECT_EQ(bytes, QByteArray::fromHex("08 0500000000000000"
                                         "12 00000000"
                                         "18 00000000"
                                         "18 00000000"));
    EXPECT_EQ(bytes.size(), 24);
    const DiscussionChart read = DiscussionChart::fromByteArray(bytes);
    EXPECT_FALSE(read.isNull());
    // Empty sets and maps read back as an equal chart, not as a null one.
    EXPECT_EQ(read, emptyChart());
}

TEST(DiscussionChart, InsertModifier)
{
    DiscussionChart chart = emptyChart();
    // A comment under a parent that the chart does not hold yet.
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(7, 3));
    // A comment under an unknown parent makes that parent top level. Only the comment gets a
    // creation time, 7 → 70.
    EXPECT_EQ(idsText(chart.topLevelTextMessageIds()), "3");
    EXPECT_TRUE(chart.hasChildren(3));
    EXPECT_EQ(idsText(chart.childTextMessageIds(3)), "7");
    EXPECT_EQ(chart.textMessageIdToCreatedUtcMillis(), (QMap<qint64, qint64>{{7, 70}}));

    // Ids arrive out of order, and the sets keep them ascending, as 1,3 and 4,7 show.
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(3, 0));
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(4, 3));
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(1, 0));
    EXPECT_EQ(idsText(chart.topLevelTextMessageIds()), "1,3");
    EXPECT_EQ(idsText(chart.childTextMessageIds(3)), "4,7");
    // A top-level message without comments has no entry, and asking for its children gives an
    // empty set.
    EXPECT_FALSE(chart.hasChildren(1));
    EXPECT_TRUE(chart.childTextMessageIds(1).values().isEmpty());

    // The same message again: sets unchanged, the second creation time wins.
    const DiscussionChart before = chart;
    // Inserting message 4 again, with creation time 999.
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(4, 3, 999));
    EXPECT_EQ(chart.topLevelTextMessageIds(), before.topLevelTextMessageIds());
    EXPECT_EQ(chart.parentIdToChildTextMessageIds(), before.parentIdToChildTextMessageIds());
    EXPECT_EQ(chart.textMessageIdToCreatedUtcMillis().value(4), 999);
}

TEST(DiscussionChart, DeleteModifier)
{
    DiscussionChart chart = emptyChart();
    // Two top-level messages, 1 and 4, with comments 2 and 3 under message 1.
    for (const TextMessage &m : {chartMessage(1, 0), chartMessage(2, 1), chartMessage(3, 1), chartMessage(4, 0)}) {
        chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(m);
    }

    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(2, 1));
    EXPECT_EQ(idsText(chart.childTextMessageIds(1)), "3");
    // Deleting a message also drops its creation time.
    EXPECT_FALSE(chart.textMessageIdToCreatedUtcMillis().contains(2));

    // The last comment goes: the parent's entry goes, the parent stays top-level.
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(3, 1));
    EXPECT_FALSE(chart.hasChildren(1));
    EXPECT_EQ(idsText(chart.topLevelTextMessageIds()), "1,4");

    // A comment of a parent without an entry creates no entry.
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(9, 4));
    // Message 4 never had comments, so deleting a comment under it must not create an entry.
    EXPECT_FALSE(chart.hasChildren(4));
    // Message 1's entry went with its last comment, so no entries are left.
    EXPECT_TRUE(chart.parentIdToChildTextMessageIds().isEmpty());

    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(4, 0));
    EXPECT_EQ(idsText(chart.topLevelTextMessageIds()), "1");
    // Only message 1 remains, with its default creation time of 10.
    EXPECT_EQ(chart.textMessageIdToCreatedUtcMillis(), (QMap<qint64, qint64>{{1, 10}}));
}

TEST(DiscussionChart, DeletedParentKeepsItsEntry)
{
    DiscussionChart chart = emptyChart();
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(1, 0));
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(2, 1));
    // Deleting a parent removes it from the top level but leaves its child entry in place. This is
    // why deletions elsewhere remove comments before their parent.
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(1, 0));
    EXPECT_TRUE(chart.topLevelTextMessageIds().values().isEmpty());
    EXPECT_EQ(idsText(chart.childTextMessageIds(1)), "2");
}

TEST(DiscussionChart, MovingACommentToAnotherParent)
{
    DiscussionChart chart = emptyChart();
    for (const TextMessage &m : {chartMessage(1, 0), chartMessage(2, 0), chartMessage(3, 1), chartMessage(4, 2)}) {
        chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(m);
    }
    // A move is a delete under the old parent followed by an insert under the new one.
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(3, 1));
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(3, 2));
    // Message 1's entry went when its last comment moved away.
    EXPECT_FALSE(chart.hasChildren(1));
    EXPECT_EQ(idsText(chart.childTextMessageIds(2)), "3,4");
    EXPECT_EQ(idsText(chart.topLevelTextMessageIds()), "1,2");
}

TEST(DiscussionChart, MessageOfAnotherRoomChangesNothing)
{
    DiscussionChart chart = emptyChart();
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(1, 0));
    const DiscussionChart before = chart;
    LogCapture log;
    // Room 6 differs from kRoomId.
    chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(chartMessage(2, 0, 0, 6));
    chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(chartMessage(1, 0, 0, 6));
    EXPECT_EQ(chart, before);
    // Each rejected call logs one line containing "Wrong roomId".
    EXPECT_EQ(log.count(QStringLiteral("Wrong roomId")), 2);
    EXPECT_EQ(log.entries().size(), 2);
}

TEST(DiscussionChart, KeptCurrentEqualsBuiltFromScratch)
{
    // Creations, edits (delete of the old version, insert of the new) and
    // deletions as the engine makes them: comments before their parent.
    QRandomGenerator random(20240531);
    std::map<qint64, TextMessage> rows;
    DiscussionChart chart = emptyChart();
    qint64 nextId = 1;
    for (int step = 0; step < 2000; ++step) {
        // Five of the ten actions create, two edit and three delete. A creation is forced while no
        // rows exist.
        const int action = random.bounded(10);
        if (action < 5 || rows.empty()) {
            // Candidate parents are the rows where isInDiscussion() is false. The new message goes
            // to the top level when there are no candidates, or on a coin flip.
            QList<qint64> topLevel;
            for (const auto &[id, m] : rows) {
                if (!m.isInDiscussion()) {
                    topLevel.append(id);
                }
            }
            const qint64 parentId =
                topLevel.isEmpty() || random.bounded(2) == 0 ? 0 : topLevel.at(random.bounded(topLevel.size()));
            // The random creation time is at least 1, because 0 would be replaced by id * 10.
            const TextMessage m = chartMessage(nextId++, parentId, random.bounded(1000000) + 1);
            rows.insert_or_assign(m.textMessageId(), m);
            chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(m);
            continue;
        }
        auto it = rows.begin();
        std::advance(it, random.bounded(int(rows.size())));
        const TextMessage old = it->second;
        if (action < 7) {
            // Keeps the ids, parent and creation time, and sets new text and a last-modified time
            // equal to the step.
            const TextMessage edited(old.textMessageId(), old.userId(), old.roomId(), old.parentTextMessageId(),
                                     old.textMessageType(), old.textMarkupType(), QStringLiteral("edited"),
                                     old.properties(), old.createdUtcMillis(), step);
            chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(old);
            chart.onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(edited);
            it->second = edited;
            continue;
        }
        // Collects the row's direct comments and then the row itself. Deleting comments first
        // removes the parent's entry, which a parent-first order would leave behind.
        QList<TextMessage> doomed;
        for (const auto &[id, m] : rows) {
            if (m.parentTextMessageId() == old.textMessageId()) {
                doomed.append(m);
            }
        }
        doomed.append(old);
        for (const TextMessage &m : doomed) {
            chart.onTextMessageDeleted_usedByDiscussionChartCacheOnly(m);
            // Removing the row as well keeps the row map the reference that the chart is checked
            // against.
            rows.erase(m.textMessageId());
        }
    }
    // Makes sure the run left enough rows for the comparison to mean something.
    ASSERT_GT(rows.size(), 10u);
    // The incrementally kept chart must equal one built from scratch, and it must also survive a
    // round trip.
    EXPECT_EQ(chart, buildFromRows(rows));
    EXPECT_EQ(DiscussionChart::fromByteArray(chart.toByteArray()), chart);
}

TEST(DiscussionChartSerializer, ByteForms)
{
    // A child set built from the unsorted 7,4, and an empty set under key 1.
    const QMap<qint64, FlatSet<qint64>> children{{3, FlatSet<qint64>{7, 4}}, {1, FlatSet<qint64>{}}};
    const QMap<qint64, qint64> created{{4, 40}, {1, 10}};
    // Pins the exact bytes: for each entry in ascending key order, the key is followed by its
    // value, as the reading test below builds them.
    EXPECT_EQ(DiscussionChartSerializer::toByteArray(children),
              QByteArray::fromHex("08 0100000000000000 12 00000000"
                                  "08 0300000000000000 12 02000000 0400000000000000 0700000000000000"));
    EXPECT_EQ(DiscussionChartSerializer::toByteArray(created),
              QByteArray::fromHex("08 0100000000000000 08 0a00000000000000"
                                  "08 0400000000000000 08 2800000000000000"));
    // An empty map writes an empty blob rather than an empty list.
    EXPECT_TRUE(DiscussionChartSerializer::toByteArray(QMap<qint64, FlatSet<qint64>>()).isEmpty());
    EXPECT_TRUE(DiscussionChartSerializer::toByteArray(QMap<qint64, qint64>()).isEmpty());

    const DiscussionChart chart(kRoomId, FlatSet<qint64>{3, 1}, children, created);
    const DiscussionChart read = DiscussionChart::fromByteArray(chart.toByteArray());
    EXPECT_EQ(read, chart);
    // An entry with an empty set can only come from bytes, and it counts as one.
    EXPECT_TRUE(read.hasChildren(1));
    EXPECT_TRUE(read.childTextMessageIds(1).values().isEmpty());
}

TEST(DiscussionChartSerializer, ReadingNormalisesIdsAndLetsLaterKeysWin)
{
    // Key 3 appears twice, and the lists hold duplicates and unsorted ids.
    ArgList args;
    args.appendInt64(3);
    args.appendInt64List({9, 2, 9});
    args.appendInt64(1);
    args.appendInt64List({5});
    args.appendInt64(3);
    args.appendInt64List({8, 6, 8});
    QMap<qint64, FlatSet<qint64>> children;
    ASSERT_TRUE(DiscussionChartSerializer::fromByteArray(args.toByteArray(), &children));
    // The later key 3 replaced the earlier {9,2,9}, and the sets drop duplicates and sort.
    EXPECT_EQ(children.keys(), (QList<qint64>{1, 3}));
    EXPECT_EQ(idsText(children.value(3)), "6,8");

    ArgList chartArgs;
    chartArgs.appendInt64(kRoomId);
    chartArgs.appendInt64List({4, 1, 4});
    chartArgs.appendByteArray(args.toByteArray());
    // An empty blob reads as an empty creation-time map.
    chartArgs.appendByteArray(QByteArray());
    chartArgs.appendString(QStringLiteral("later elements are not looked at"));
    const DiscussionChart chart = DiscussionChart::fromByteArray(chartArgs.toByteArray());
    ASSERT_FALSE(chart.isNull());
    // The top-level list {4,1,4} is normalised the same way.
    EXPECT_EQ(idsText(chart.topLevelTextMessageIds()), "1,4");
    EXPECT_EQ(chart.parentIdToChildTextMessageIds(), children);
}

TEST(DiscussionChartSerializer, BrokenMapBlobsLeaveTheTargetAlone)
{
    // Three elements, so the final key has no list after it.
    ArgList lastPairCut;
    lastPairCut.appendInt64(1);
    lastPairCut.appendInt64List({2});
    lastPairCut.appendInt64(3);
    // An Int32 stands where a list or a qint64 value is expected.
    ArgList wrongType;
    wrongType.appendInt64(1);
    wrongType.appendInt32(2);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *childrenError;
        const char *createdError;
    };
    const Case cases[] = {
        {"last pair lacks its second element", lastPairCut.toByteArray(), "Cannot read QList<qint64> by index 3",
         "Cannot read qint64 by index 1"},
        {"second element of another type", wrongType.toByteArray(), "Cannot read QList<qint64> by index 1",
         "Cannot read qint64 by index 1"},
        {"not an ArgList", QByteArray("\x08\x01", 2), "Cannot create ArgList from QByteArray",
         "Cannot create ArgList from QByteArray"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // A pre-filled target must come back unchanged after a failure, so a failed read
            // leaves no partial results.
            QMap<qint64, FlatSet<qint64>> children{{42, FlatSet<qint64>{43}}};
            const auto before = children;
            LogCapture log;
            EXPECT_FALSE(DiscussionChartSerializer::fromByteArray(c.bytes, &children));
            EXPECT_EQ(children, before);
            // ASSERT, so that first() below never runs on an empty list.
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
            EXPECT_TRUE(log.entries().first().message.contains(QLatin1String(c.childrenError)))
                << log.entries().first().message.toStdString();
        }
        {
            QMap<qint64, qint64> created{{42, 43}};
            const auto before = created;
            LogCapture log;
            // The same bytes read as a creation-time map. Each case fails at index 1, because a
            // qint64 is expected there.
            EXPECT_FALSE(DiscussionChartSerializer::fromByteArray(c.bytes, &created));
            EXPECT_EQ(created, before);
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_TRUE(log.entries().first().message.contains(QLatin1String(c.createdError)))
                << log.entries().first().message.toStdString();
        }
    }
}

TEST(DiscussionChartSerializer, BrokenChartsReadAsNullWithOneLine)
{
    // A map blob with a key and no value.
    ArgList brokenMap;
    brokenMap.appendInt64(1);
    // Wraps the two map blobs in an otherwise valid four-element chart blob.
    const auto chartWith = [](const QByteArray &childrenBlob, const QByteArray &createdBlob) {
        ArgList args;
        args.appendInt64(kRoomId);
        args.appendInt64List({1});
        args.appendByteArray(childrenBlob);
        args.appendByteArray(createdBlob);
        return args.toByteArray();
    };
    // Only three elements, so reading the creation-time blob at index 3 fails.
    ArgList threeElements;
    threeElements.appendInt64(kRoomId);
    threeElements.appendInt64List({});
    threeElements.appendByteArray(QByteArray());
    ArgList roomIdOfAnotherType;
    roomIdOfAnotherType.appendInt32(5);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *logged;
    };
    const Case cases[] = {
        {"broken children blob", chartWith(brokenMap.toByteArray(), QByteArray()), "by index 1"},
        {"broken creation-time blob", chartWith(QByteArray(), brokenMap.toByteArray()), "by index 1"},
        {"fourth element missing", threeElements.toByteArray(), "Cannot read QByteArray by index 3"},
        {"room id of another type", roomIdOfAnotherType.toByteArray(), "Cannot read qint64 by index 0"},
        {"not an ArgList", QByteArray(3, '\x00'), "Cannot create ArgList from QByteArray"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // A failure inside a nested map blob still gives exactly one log line in total.
        EXPECT_TRUE(DiscussionChart::fromByteArray(c.bytes).isNull());
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
        EXPECT_TRUE(log.entries().first().message.contains(QLatin1String(c.logged)))
            << log.entries().first().message.toStdString();
    }
}

} // namespace
