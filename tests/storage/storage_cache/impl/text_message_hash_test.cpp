#include "text_message_cache_fixture.h"

#include "storage/storage_cache/impl/text_message_hash.h"

namespace text_message_cache_test {
namespace {

using storage_cache_impl::TextMessageHash;

class TextMessageHashTest : public TextMessageCacheTest
{
protected:
    void SetUp() override
    {
        TextMessageCacheTest::SetUp();
        addUsersAndRooms(1, 1);
    }

    // Messages 1 to count in room 1, written straight to SQLite.
    void insertMessages(qint64 count)
    {
        for (qint64 id = 1; id <= count; ++id)
            bare()->insertTextMessage(makeMessage(id, 1, 1));
    }
};

TEST_F(TextMessageHashTest, KeepsTheMostRecentlyUsedMessagesUpToItsBound)
{
    const qint64 maxSize = TextMessageHash::MaxSize;
    ASSERT_EQ(maxSize, 10240);
    insertMessages(maxSize + 1);
    TextMessageHash hash(dao());

    for (qint64 id = 1; id <= maxSize; ++id)
        ASSERT_FALSE(hash.findTextMessageByTextMessageId(id).isNull());
    EXPECT_EQ(hash.size(), maxSize);
    EXPECT_EQ(dao()->count("findTextMessageByTextMessageId"), maxSize);

    // A hit refreshes message 1, so the 10241st load evicts message 2.
    EXPECT_EQ(hash.findTextMessageByTextMessageId(1), makeMessage(1, 1, 1));
    EXPECT_EQ(dao()->count("findTextMessageByTextMessageId"), maxSize);
    EXPECT_EQ(hash.findTextMessageByTextMessageId(maxSize + 1), makeMessage(maxSize + 1, 1, 1));

    EXPECT_EQ(hash.size(), maxSize);
    EXPECT_TRUE(hash.contains(1));
    EXPECT_FALSE(hash.contains(2));
    EXPECT_TRUE(hash.contains(3));
    EXPECT_TRUE(hash.contains(maxSize + 1));
}

// Long texts fill the byte bound long before the count bound: the least
// recently used go first, and the hash never holds more than its bytes.
TEST_F(TextMessageHashTest, HoldsLongTextsOnlyUpToItsByteBound)
{
    constexpr qsizetype kLong = 3 * 1024 * 1024;
    constexpr qint64 kMessages = 8;
    ASSERT_GT(kMessages * kLong, TextMessageHash::MaxBytes);
    for (qint64 id = 1; id <= kMessages; ++id) {
        TextMessage message = makeMessage(id, 1, 1);
        message.setText(QString(kLong, QLatin1Char('a' + char(id))));
        bare()->insertTextMessage(message);
    }
    TextMessageHash hash(dao());

    for (qint64 id = 1; id <= kMessages; ++id) {
        ASSERT_EQ(hash.findTextMessageByTextMessageId(id).text().size(), kLong);
        EXPECT_LE(hash.bytes(), TextMessageHash::MaxBytes);
    }
    const qint64 held = TextMessageHash::MaxBytes / kLong;
    EXPECT_EQ(hash.size(), held);
    for (qint64 id = 1; id <= kMessages; ++id)
        EXPECT_EQ(hash.contains(id), id > kMessages - held) << id;

    // Dropping one gives its bytes back.
    const qint64 before = hash.bytes();
    hash.remove(kMessages);
    EXPECT_LT(hash.bytes(), before - kLong + 1);
    hash.clear();
    EXPECT_EQ(hash.bytes(), 0);
}

TEST_F(TextMessageHashTest, AsksTheDaoForAMissingMessageEveryTime)
{
    TextMessageHash hash(dao());
    EXPECT_TRUE(hash.findTextMessageByTextMessageId(99).isNull());
    EXPECT_TRUE(hash.findTextMessageByTextMessageId(99).isNull());
    EXPECT_EQ(dao()->count("findTextMessageByTextMessageId"), 2);
    EXPECT_EQ(hash.size(), 0);
}

TEST_F(TextMessageHashTest, SelectsTheExistingMessagesOfAnIdSet)
{
    insertMessages(7);
    bare()->deleteTextMessageByTextMessageId(5);
    TextMessageHash hash(dao());
    hash.findTextMessageByTextMessageId(3);
    dao()->resetCounts();

    const TextMessageSet set = hash.selectTextMessagesByTextMessageIds(FlatSet<qint64>{3, 5, 7});
    ASSERT_EQ(set.size(), 2);
    EXPECT_EQ(set.at(0), makeMessage(3, 1, 1));
    EXPECT_EQ(set.at(1), makeMessage(7, 1, 1));
    // 3 was held; 5 and 7 were asked for.
    EXPECT_EQ(dao()->count("findTextMessageByTextMessageId"), 2);
}

TEST_F(TextMessageHashTest, HooksDropTheMessagesAWriteConcerns)
{
    insertMessages(3);
    TextMessageHash hash(dao());
    for (qint64 id = 1; id <= 3; ++id)
        hash.findTextMessageByTextMessageId(id);

    hash.onTextMessageInserted(makeMessage(1, 1, 1));
    EXPECT_FALSE(hash.contains(1));
    hash.onTextMessageUpdated(makeMessage(2, 1, 1), makeMessage(3, 1, 1));
    EXPECT_EQ(hash.size(), 0);

    hash.findTextMessageByTextMessageId(1);
    hash.onTextMessageDeleted(makeMessage(1, 1, 1));
    EXPECT_FALSE(hash.contains(1));

    hash.findTextMessageByTextMessageId(1);
    hash.findTextMessageByTextMessageId(2);
    hash.clear();
    EXPECT_EQ(hash.size(), 0);
    // After clear() the hash still works and refills.
    hash.findTextMessageByTextMessageId(2);
    EXPECT_TRUE(hash.contains(2));
}

} // namespace
} // namespace text_message_cache_test
