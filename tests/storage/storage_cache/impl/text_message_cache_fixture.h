#pragma once

// A text message cache over the SQLite storage of a temporary database file,
// with helpers to write parent rows and build messages.

#include "counting_text_message_dao.h"
#include "sqlite_room_membership.h"
#include "temp_database_file.h"

#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_cache/impl/text_message_cache.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "qstring_printer.h"

namespace text_message_cache_test {

// A message with the given readers (read time 5000 each); created at
// 1000 + id, last modified at 2000 + id unless given.
inline TextMessage makeMessage(qint64 textMessageId, qint64 userId, qint64 roomId, qint64 parentTextMessageId = 0,
                               TextMessageType type = TextMessageType::Regular, const QList<qint64> &readerIds = {},
                               qint64 lastModifiedUtcMillis = -1)
{
    TextMessageProperties properties;
    for (const qint64 readerId : readerIds)
        properties.textMessageReadTimestamps().insert(readerId, 5000);
    return TextMessage(textMessageId, userId, roomId, parentTextMessageId, type, TextMarkupType::TextPlain,
                       QStringLiteral("text %1").arg(textMessageId), properties, 1000 + textMessageId,
                       lastModifiedUtcMillis < 0 ? 2000 + textMessageId : lastModifiedUtcMillis);
}

inline TextMessage makeIssue(qint64 textMessageId, qint64 userId, qint64 roomId, IssueStatus status,
                             const QList<qint64> &assigneeIds = {})
{
    TextMessage issue = makeMessage(textMessageId, userId, roomId, 0, TextMessageType::Issue);
    issue.properties().setIssueStatus(status);
    issue.properties().setIssueAssignees(FlatSet<qint64>(assigneeIds));
    return issue;
}

// The two value types without an equality operator, compared member by member.
inline bool sameIssueChart(const IssueChart &a, const IssueChart &b)
{
    return a.issueStatusToIssueIds() == b.issueStatusToIssueIds() && a.roomIds() == b.roomIds()
           && a.creatorUserIds() == b.creatorUserIds() && a.assigneeUserIds() == b.assigneeUserIds();
}

inline bool sameSummary(const UnreadTextMessagesSummary &a, const UnreadTextMessagesSummary &b)
{
    return a.isNull() == b.isNull() && a.userId() == b.userId()
           && a.roomIdToUnreadTextMessageIds() == b.roomIdToUnreadTextMessageIds();
}

inline QString idsText(const QList<qint64> &ids)
{
    QStringList texts;
    for (const qint64 id : ids)
        texts.append(QString::number(id));
    return texts.join(',');
}

// "{room:[ids], ...}" for failure messages.
inline std::string summaryText(const UnreadTextMessagesSummary &summary)
{
    QString text = QStringLiteral("user %1 {").arg(summary.userId());
    const auto &rooms = summary.roomIdToUnreadTextMessageIds();
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it)
        text += QStringLiteral("%1:[%2] ").arg(it.key()).arg(idsText(it.value()));
    return (text + '}').toStdString();
}

// "top [ids] children {parent:[ids] ...} created {id:time ...}" for failure messages.
inline std::string chartText(const DiscussionChart &chart)
{
    QString text = QStringLiteral("top [%1] children {").arg(idsText(chart.topLevelTextMessageIds().values()));
    const auto &children = chart.parentIdToChildTextMessageIds();
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        text += QStringLiteral("%1:[%2] ").arg(it.key()).arg(idsText(it.value().values()));
    text += QStringLiteral("} created {");
    const auto &created = chart.textMessageIdToCreatedUtcMillis();
    for (auto it = created.cbegin(); it != created.cend(); ++it)
        text += QStringLiteral("%1:%2 ").arg(it.key()).arg(it.value());
    return (text + '}').toStdString();
}

// The whole chart as text. Charts are compared through it: Qt 6.4 compares an
// emptied list with a never-filled one by memcmp on a null pointer, which the
// undefined-behaviour sanitizer rejects.
inline std::string chartKey(const DiscussionChart &chart)
{
    if (chart.isNull())
        return "null chart";
    return "room " + std::to_string(chart.roomId()) + ": " + chartText(chart);
}

// The text message cache over a CountingTextMessageDao over the SQLite DAO,
// with memberships and rooms read from SQLite. Memberships are written to
// SQLite and reported to the cache, as the storage cache does.
class TextMessageCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_file.isValid());
        m_sqlite = std::make_unique<StorageImpl>(m_file.path(), nullptr);
        m_countingDao = std::make_unique<CountingTextMessageDao>(m_sqlite->textMessageDao());
        m_membership = std::make_unique<SqliteRoomMembership>(m_sqlite->roomDao(), m_sqlite->userToRoomRelationDao());
        m_textMessageCache = std::make_unique<storage_cache_impl::TextMessageCache>(m_countingDao.get(), m_membership.get());
    }

    void TearDown() override
    {
        m_textMessageCache.reset();
        m_membership.reset();
        m_countingDao.reset();
        m_sqlite.reset();
    }

    storage_cache_impl::TextMessageCache *cache() const { return m_textMessageCache.get(); }
    CountingTextMessageDao *dao() const { return m_countingDao.get(); }
    // The bare SQLite DAO, answering from the same connection.
    TextMessageDao *bare() const { return m_sqlite->textMessageDao(); }
    SqliteRoomMembership *membership() const { return m_membership.get(); }

    void addUser(qint64 userId)
    {
        m_sqlite->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                      QStringLiteral("hash"), UserStatus::Active, false,
                                                      UserProperties(), 1000, 2000));
    }
    void addRoom(qint64 roomId)
    {
        m_sqlite->roomDao()->insertOrReplaceRoom(
            Room(roomId, RoomType::Public, QStringLiteral("room%1").arg(roomId), RoomProperties(), 1000, 2000));
    }
    void join(qint64 userId, qint64 roomId)
    {
        m_sqlite->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
        m_textMessageCache->onRoomMembershipChanged(userId);
    }
    void leave(qint64 userId, qint64 roomId)
    {
        m_sqlite->userToRoomRelationDao()->deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
        m_textMessageCache->onRoomMembershipChanged(userId);
    }
    // Users 1 to userCount and rooms 1 to roomCount, nobody a member.
    void addUsersAndRooms(qint64 userCount, qint64 roomCount)
    {
        for (qint64 userId = 1; userId <= userCount; ++userId)
            addUser(userId);
        for (qint64 roomId = 1; roomId <= roomCount; ++roomId)
            addRoom(roomId);
    }

    TempDatabaseFile m_file;
    std::unique_ptr<StorageImpl> m_sqlite;
    std::unique_ptr<CountingTextMessageDao> m_countingDao;
    std::unique_ptr<SqliteRoomMembership> m_membership;
    std::unique_ptr<storage_cache_impl::TextMessageCache> m_textMessageCache;
};

// One member cache of the text message cache on its own (m_cache, made by the
// test's SetUp), told of each write made to SQLite the way the text message
// cache tells it.
template<typename Member>
class MemberCacheTest : public TextMessageCacheTest
{
protected:
    void insert(const TextMessage &textMessage)
    {
        bare()->insertTextMessage(textMessage);
        m_cache->onTextMessageInserted(textMessage);
    }
    void update(const TextMessage &textMessage)
    {
        const TextMessage old = bare()->findTextMessageByTextMessageId(textMessage.textMessageId());
        bare()->updateTextMessage(textMessage);
        m_cache->onTextMessageUpdated(textMessage, old);
    }
    void remove(qint64 textMessageId)
    {
        const TextMessage old = bare()->findTextMessageByTextMessageId(textMessageId);
        bare()->deleteTextMessageByTextMessageId(textMessageId);
        m_cache->onTextMessageDeleted(old);
    }

    std::unique_ptr<Member> m_cache;
};

} // namespace text_message_cache_test
