/*
 * Tests the TextMessage value type and TextMessageSet, its container kept sorted by message id.
 * The message helper fixes user 10, room 20, a regular plain-text type, default properties,
 * created 1000 and last modified 2000, so tests vary only the id, text and parent. idsOf lists a
 * set's ids in iteration order. The tests cover the null message, touch stamping, setters, id
 * comparison, equality, debug text, and how building and inserting into a set handle order and
 * duplicate ids.
 */
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <algorithm>

namespace {

TextMessage message(qint64 id, const QString &text = QStringLiteral("hi"), qint64 parentId = 0)
{
    // Arguments run id, user, room, parent, type, markup, text, properties, created and last
    // modified, the same order the debug text prints them.
    return TextMessage(id, 10, 20, parentId, TextMessageType::Regular, TextMarkupType::TextPlain, text,
                       TextMessageProperties(), 1000, 2000);
}

QList<qint64> idsOf(const TextMessageSet &set)
{
    QList<qint64> ids;
    for (const TextMessage &m : set) {
        ids.append(m.textMessageId());
    }
    return ids;
}

TEST(TextMessage, NullMessage)
{
    const TextMessage null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.textMessageId(), 0);
    EXPECT_EQ(null.parentTextMessageId(), 0);
    EXPECT_EQ(null.textMessageType(), TextMessageType::Regular);
    EXPECT_EQ(null.textMarkupType(), TextMarkupType::TextPlain);
    EXPECT_TRUE(null.text().isNull());
    EXPECT_EQ(null.properties(), TextMessageProperties());
    EXPECT_EQ(null, TextMessage());
    EXPECT_EQ(null.toString().toStdString(), "TextMessage[Null]");
    // Id 0 and a null text are not enough to equal the null message, since the helper also sets
    // user, room and both times.
    EXPECT_NE(null, message(0, QString()));
}

TEST(TextMessage, TouchStampsTheChangeAndTheChangersReadMark)
{
    TextMessage m = message(1);
    // An edit time and two read marks are set first so the test can tell what touch changes and
    // what it keeps.
    m.properties().setLastEditedUtcMillis(555);
    m.properties().textMessageReadTimestamps().insert(3, 30);
    m.properties().textMessageReadTimestamps().insert(7, 70);

    // Reading the clock before and after the call bounds the stamp without depending on a fixed
    // time.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    m.touch(7);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    EXPECT_GE(m.lastModifiedUtcMillis(), before);
    EXPECT_LE(m.lastModifiedUtcMillis(), after);
    const TextMessageReadTimestamps &read = m.properties().textMessageReadTimestamps();
    // touch(7) gives user 7's read mark the same value as the new last-modified time, replacing 70
    // without adding an entry.
    EXPECT_EQ(read.value(7), m.lastModifiedUtcMillis());
    EXPECT_EQ(read.value(3), 30);
    EXPECT_EQ(read.size(), 2);
    // touch leaves both the edit time and the creation time alone.
    EXPECT_EQ(m.properties().lastEditedUtcMillis(), 555);
    EXPECT_EQ(m.createdUtcMillis(), 1000);

    // A user with no mark yet gets one added, in id order after 3 and 7.
    m.touch(9);
    EXPECT_EQ(m.properties().textMessageReadTimestamps().userIds(), (QList<qint64>{3, 7, 9}));
    EXPECT_EQ(m.properties().textMessageReadTimestamps().value(9), m.lastModifiedUtcMillis());
}

TEST(TextMessage, SettersLeaveTheLastModifiedTimeAlone)
{
    TextMessage m = message(1);
    m.setText(QStringLiteral("new"));
    m.setTextMarkupType(TextMarkupType::TextMarkdown);
    m.setTextMessageType(TextMessageType::Meeting);
    EXPECT_EQ(m.text(), QStringLiteral("new"));
    EXPECT_EQ(m.textMarkupType(), TextMarkupType::TextMarkdown);
    EXPECT_EQ(m.textMessageType(), TextMessageType::Meeting);
    // The three setters keep the time at 2000; the explicit setter below is what moves it.
    EXPECT_EQ(m.lastModifiedUtcMillis(), 2000);
    m.setLastModifiedUtcMillis(3000);
    EXPECT_EQ(m.lastModifiedUtcMillis(), 3000);
}

TEST(TextMessage, DiscussionAndIds)
{
    // Of the parent ids 0, -5 and 1, only 1 puts the message in a discussion.
    for (const auto &[parentId, inDiscussion] : {std::pair{0, false}, std::pair{-5, false}, std::pair{1, true}}) {
        EXPECT_EQ(message(2, QStringLiteral("x"), parentId).isInDiscussion(), inDiscussion) << parentId;
    }

    const TextMessage a = message(1);
    TextMessage b = a;
    b.setText(QStringLiteral("other"));
    b.setLastModifiedUtcMillis(9);
    // hasSameIds ignores text and last-modified time, while == does not.
    EXPECT_TRUE(a.hasSameIds(b));
    EXPECT_NE(a, b);
    // Type, markup, text, properties and both times all differ here, and the ids still match.
    EXPECT_TRUE(a.hasSameIds(TextMessage(1, 10, 20, 0, TextMessageType::Issue, TextMarkupType::TextCode,
                                         QString(), TextMessageProperties(), 1, 1)));
    EXPECT_FALSE(a.hasSameIds(message(2)));
    // A different parent id (4), or a different user id (11) in the next check, makes the ids
    // differ.
    EXPECT_FALSE(a.hasSameIds(message(1, QStringLiteral("hi"), 4)));
    EXPECT_FALSE(a.hasSameIds(TextMessage(1, 11, 20, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                          QStringLiteral("hi"), TextMessageProperties(), 1000, 2000)));
}

TEST(TextMessage, EqualityComparesEveryMember)
{
    const TextMessage a = message(1);
    EXPECT_EQ(a, message(1));
    // Text comparison is case sensitive.
    EXPECT_NE(a, message(1, QStringLiteral("Hi")));
    TextMessage b = a;
    b.properties().setPriority(TextMessagePriority::High);
    EXPECT_NE(a, b);
    b = a;
    // Equality reaches into the properties, down to the user reactions.
    b.properties().textMessageUserReactions().setUserReaction(1, QStringLiteral("A"));
    EXPECT_NE(a, b);
}

TEST(TextMessage, DebugText)
{
    TextMessage m(5, 6, 7, 8, TextMessageType::Issue, TextMarkupType::TextMarkdown, QStringLiteral("a, b"),
                  TextMessageProperties(), 100, 200);
    EXPECT_EQ(m.toString().toStdString(),
              "TextMessage[m_textMessageId=5, m_userId=6, m_roomId=7, m_parentTextMessageId=8, "
              "m_textMessageType.name()=Issue, m_textMarkupType.name()=TextMarkdown, m_text=a, b, "
              "m_properties=" + TextMessageProperties().toString().toStdString()
                  + ", m_createdUtcMillis=100, m_lastModifiedUtcMillis=200]");
}

TEST(TextMessageSet, BuildingSortsAndKeepsTheFirstOfEqualIds)
{
    // Ids 5 and 2 each appear twice; after sorting, the message given first for each id is the one
    // kept.
    const TextMessageSet set(QList<TextMessage>{message(5, QStringLiteral("first five")), message(2),
                                                message(5, QStringLiteral("second five")), message(9),
                                                message(2, QStringLiteral("second two"))});
    EXPECT_EQ(idsOf(set), (QList<qint64>{2, 5, 9}));
    // Index 0 is id 2, whose first message has the helper's default text rather than "second two".
    EXPECT_EQ(set.at(0).text(), QStringLiteral("hi"));
    EXPECT_EQ(set.at(1).text(), QStringLiteral("first five"));

    EXPECT_TRUE(TextMessageSet().isEmpty());

    // Enough messages for the sort to partition: the first of each id still survives.
    QList<TextMessage> many;
    for (int i = 0; i < 200; ++i) {
        // 7919 leaves 2 when divided by 13, so the ids are 2i mod 13 and cover all 13 values; for
        // example id 1 first appears at i = 7, so its kept text must be "7".
        many.append(message((i * 7919) % 13, QString::number(i)));
    }
    const TextMessageSet manySet(many);
    ASSERT_EQ(manySet.size(), 13);
    for (const TextMessage &kept : manySet) {
        // Finds the first message in input order with the kept id; its text must be the one the
        // set kept.
        const auto first = std::find_if(many.cbegin(), many.cend(), [&](const TextMessage &m) {
            return m.textMessageId() == kept.textMessageId();
        });
        EXPECT_EQ(kept.text(), first->text()) << kept.textMessageId();
    }
    // A single message also builds a set.
    EXPECT_EQ(idsOf(TextMessageSet(message(4))), (QList<qint64>{4}));
}

TEST(TextMessageSet, InsertPlacesOrReplaces)
{
    TextMessageSet set(QList<TextMessage>{message(5), message(2)});
    // An existing id is replaced in place, keeping the order.
    set.insert(message(2, QStringLiteral("replaced")));
    EXPECT_EQ(idsOf(set), (QList<qint64>{2, 5}));
    EXPECT_EQ(set.at(0).text(), QStringLiteral("replaced"));
    set.insert(message(3));
    EXPECT_EQ(idsOf(set), (QList<qint64>{2, 3, 5}));
    set.insert(message(9));
    EXPECT_EQ(idsOf(set), (QList<qint64>{2, 3, 5, 9}));
    set.insert(message(9, QStringLiteral("last replaced")));
    EXPECT_EQ(set.size(), 4);
    EXPECT_EQ(set.at(3).text(), QStringLiteral("last replaced"));
    // Insertion has now been checked in the middle (3), at the end (9) and at the front (1).
    set.insert(message(1));
    EXPECT_EQ(idsOf(set), (QList<qint64>{1, 2, 3, 5, 9}));

    TextMessageSet empty;
    empty.insert(message(7));
    EXPECT_EQ(idsOf(empty), (QList<qint64>{7}));
}

TEST(TextMessageSet, CopiesAreIndependent)
{
    TextMessageSet a(QList<TextMessage>{message(1)});
    const TextMessageSet b = a;
    a.insert(message(2));
    // The copy keeps its one message after the original gains another.
    EXPECT_EQ(idsOf(b), (QList<qint64>{1}));
}

TEST(TextMessageSet, DebugText)
{
    EXPECT_EQ(TextMessageSet().toString().toStdString(), "TextMessageSet[]");
    const TextMessageSet set(QList<TextMessage>{message(2), message(1)});
    // Messages print in id order, so 1 comes before 2 even though it was given second, joined by a
    // comma and a space.
    EXPECT_EQ(set.toString(), QStringLiteral("TextMessageSet[") + message(1).toString() + QStringLiteral(", ")
                                  + message(2).toString() + QStringLiteral("]"));
}

} // namespace
