// The pages of the web API's lists are bounded by the bytes they send (JSON's
// escapes counted), and the whole list is reached through "nextCursor".

#include "built_in_data_web_fixture.h"

#include "qstring_printer.h"

#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace {

using web_test::CurlReply;

// The bound of a page of messages, and of a page of rooms or users, after
// its first entry; the reply's own members come on top.
constexpr qint64 kMessagePageBytes = 8 * 1024 * 1024;
constexpr qint64 kListPageBytes = 1024 * 1024;
constexpr qint64 kReplyAround = 4096;

class WebApiPageBytesTest : public web_test::BuiltInDataWebFixture
{
protected:
    // A public room of bob's alone.
    qint64 createBobsRoom(const QString &name)
    {
        RoomEngine *rooms = m_engine->roomEngine();
        const qint64 roomId = rooms->nextRoomId();
        rooms->createRoom(Room(roomId, RoomType::Public, name, RoomProperties(), 1000, 2000),
                          {UserToRoomRelation(m_bobId, roomId, UserToRoomRelationProperties())});
        return roomId;
    }

    // Every page of a list route from the start, following "nextCursor".
    QList<CurlReply> allPages(const QString &path, const QString &cookie)
    {
        QList<CurlReply> pages{get(path, cookie)};
        while (pages.size() < 1000 && pages.last().statusCode == 200
               && pages.last().json().contains(QStringLiteral("nextCursor"))) {
            const qint64 cursor = pages.last().json().value(QStringLiteral("nextCursor")).toInteger();
            pages.append(get(path + QStringLiteral("?cursor=%1").arg(cursor), cookie));
        }
        return pages;
    }
};

TEST_F(WebApiPageBytesTest, MessagePagesAreCutByTheBytesTheySendNotTheCharacters)
{
    const QChar highSurrogate(char16_t(0xd83d));
    const QChar lowSurrogate(char16_t(0xde00));
    struct Case
    {
        const char *name;
        QString text;
        // The messages of each page: three texts in the room.
        QList<int> pageSizes;
    };
    // Counted a character as a byte, every case but the plain one would send
    // all three texts in one page.
    const Case cases[] = {
        {"plain: a byte each", QString(3000000, QLatin1Char('a')), {2, 1}},
        {"U+0001: six bytes each", QString(1000000, QChar(char16_t(1))), {1, 1, 1}},
        {"a quote: two bytes each", QString(2200000, QLatin1Char('"')), {1, 1, 1}},
        {"e acute: two bytes each", QString(1800000, QChar(char16_t(0xe9))), {2, 1}},
        {"euro: three bytes each", QString(1300000, QChar(char16_t(0x20ac))), {2, 1}},
        {"a surrogate pair: four bytes for two", (QString(highSurrogate) + lowSurrogate).repeated(900000), {2, 1}},
    };
    TextMessageEngine *messages = m_engine->textMessageEngine();
    const QString cookie = bobCookie();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 roomId = createBobsRoom(QString::fromLatin1(c.name));
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i) {
            ids.append(messages->createNewTextMessage(m_bobId, roomId, 0, TextMessageType::Regular,
                                                      TextMarkupType::TextPlain, c.text, TextMessageProperties()));
        }
        const QList<CurlReply> pages = allPages(QStringLiteral("/api/v1/rooms/%1/messages").arg(roomId), cookie);
        QList<int> pageSizes;
        QList<qint64> listed;
        for (const CurlReply &page : pages) {
            ASSERT_EQ(page.statusCode, 200) << page.body.left(2000).toStdString();
            const QJsonArray pageMessages = page.json().value(QStringLiteral("messages")).toArray();
            pageSizes.append(pageMessages.size());
            listed.append(messageIds(pageMessages));
            for (const QJsonValue &message : pageMessages) {
                EXPECT_EQ(message.toObject().value(QStringLiteral("text")).toString(), c.text);
            }
            if (pageMessages.size() > 1) {
                EXPECT_LE(page.body.size(), kMessagePageBytes + kReplyAround);
            }
        }
        EXPECT_EQ(pageSizes, c.pageSizes);
        EXPECT_EQ(listed, ids);
    }
}

TEST_F(WebApiPageBytesTest, RoomAndUserListsArePagedByTheBytesTheySendAndFetchedWholeThroughTheCursor)
{
    // 4096 × U+0001 sends 24 KiB a name: 120 such rooms pass the bound of a
    // page three times.
    const QString name(4096, QChar(char16_t(1)));
    QList<qint64> bobsRooms{m_adminBobRoomId, m_welcomeRoomId};
    for (int i = 0; i < 120; ++i) {
        bobsRooms.append(createBobsRoom(name));
    }
    std::sort(bobsRooms.begin(), bobsRooms.end());
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));

    const QList<CurlReply> roomPages = allPages(QStringLiteral("/api/v1/rooms"), bobCookie());
    EXPECT_GE(roomPages.size(), 3);
    QList<qint64> listedRooms;
    for (qsizetype i = 0; i < roomPages.size(); ++i) {
        const CurlReply &page = roomPages.at(i);
        ASSERT_EQ(page.statusCode, 200) << page.body.left(2000).toStdString();
        EXPECT_LE(page.body.size(), kListPageBytes + 64 * 1024);
        EXPECT_EQ(page.json().contains(QStringLiteral("nextCursor")), i + 1 < roomPages.size());
        const QJsonArray rooms = page.json().value(QStringLiteral("rooms")).toArray();
        EXPECT_FALSE(rooms.isEmpty());
        for (const QJsonValue &room : rooms) {
            const QJsonObject json = room.toObject();
            listedRooms.append(json.value(QStringLiteral("roomId")).toInteger());
            if (json.value(QStringLiteral("roomType")).toString() == QStringLiteral("Public")
                && listedRooms.last() != m_welcomeRoomId) {
                EXPECT_EQ(json.value(QStringLiteral("displayName")).toString(), name);
            }
        }
        if (page.json().contains(QStringLiteral("nextCursor"))) {
            EXPECT_EQ(page.json().value(QStringLiteral("nextCursor")).toInteger(), listedRooms.last());
        }
    }
    EXPECT_EQ(listedRooms, bobsRooms);
    // A cursor past the last room: an empty last page.
    const CurlReply past = get(QStringLiteral("/api/v1/rooms?cursor=%1").arg(bobsRooms.last()), bobCookie());
    EXPECT_EQ(past.json().value(QStringLiteral("rooms")).toArray().size(), 0);
    EXPECT_FALSE(past.json().contains(QStringLiteral("nextCursor")));

    // Users with names of 4096 × U+0001 (48 KiB each as sent, user name and
    // display name): the administrator sees them all, over several pages.
    QList<qint64> allUsers{m_adminId, m_bobId, m_aliceId};
    for (int i = 0; i < 60; ++i) {
        allUsers.append(createUser(1000 + i, name + QString::number(i), QStringLiteral("pw")).userId());
    }
    std::sort(allUsers.begin(), allUsers.end());
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    const QList<CurlReply> userPages = allPages(QStringLiteral("/api/v1/users"), adminCookie());
    EXPECT_GE(userPages.size(), 3);
    QList<qint64> listedUsers;
    for (qsizetype i = 0; i < userPages.size(); ++i) {
        const CurlReply &page = userPages.at(i);
        ASSERT_EQ(page.statusCode, 200) << page.body.left(2000).toStdString();
        EXPECT_LE(page.body.size(), kListPageBytes + 64 * 1024);
        EXPECT_EQ(page.json().contains(QStringLiteral("nextCursor")), i + 1 < userPages.size());
        for (const QJsonValue &user : page.json().value(QStringLiteral("users")).toArray()) {
            listedUsers.append(user.toObject().value(QStringLiteral("userId")).toInteger());
        }
    }
    EXPECT_EQ(listedUsers, allUsers);
}

} // namespace
