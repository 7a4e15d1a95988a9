// Mapping engine events for several users at once with one shared cache: what
// each user sees depends on the user's own rooms, even where the texts of
// message events are shared between streams.

#include "server_test_support.h"

#include "qstring_printer.h"

#include "engine/engine.h"
#include "engine/events/room_created_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "http_request_processor/impl/websockets/json_event_mapper.h"
#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QObject>

namespace {

using http_request_processor_impl::JsonEvent;
using http_request_processor_impl::JsonEventMapper;
using http_request_processor_impl::JsonEventMappingCache;

// Builds on the engine of EngineFixture a fixed set of three users and two rooms, so each test can
// tell from the mapped events which user is shown which room; user 3 belongs to no room and stands
// for an outsider.
class JsonEventMapperTest : public server_test::EngineFixture
{
protected:
    // The base SetUp runs first because it provides m_engine, and the users are created before
    // createRoom names them as members.
    void SetUp() override
    {
        server_test::EngineFixture::SetUp();
        // One timestamp serves as both the created and the last-modified time of every user.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (qint64 userId : {1, 2, 3}) {
            m_engine->userEngine()->createUser(User(userId, QStringLiteral("user%1").arg(userId), User::hashPassword("pw"),
                                                    UserStatus::Active, false, UserProperties(), now, now));
        }
        // Room 10: users 1 and 2; room 20: user 1 only.
        createRoom(10, {1, 2});
        // Room 20 is seen by user 1 alone, so a message posted there must never appear in user 2's
        // stream.
        createRoom(20, {1});
    }

    // Makes one relation per member with default properties and passes it to the room engine
    // together with the room in a single createRoom call.
    void createRoom(qint64 roomId, const QList<qint64> &userIds)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QList<UserToRoomRelation> members;
        for (qint64 userId : userIds) {
            members.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
        }
        m_engine->roomEngine()->createRoom(
            Room(roomId, RoomType::Public, QStringLiteral("room %1").arg(roomId), RoomProperties(), now, now), members);
    }

    // Posts a plain-text regular message with parent 0, then reads it back by the returned id, so
    // the caller holds the message as stored and not as built from the arguments.
    TextMessage post(qint64 userId, qint64 roomId)
    {
        const qint64 id = m_engine->textMessageEngine()->createNewTextMessage(
            userId, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("text"),
            TextMessageProperties());
        return m_engine->textMessageEngine()->findTextMessageByTextMessageId(id);
    }

    // {type, the ids of "messages" or the "roomId" of "room"} per event, from the texts as sent.
    static QStringList summary(const QList<JsonEvent> &events)
    {
        // Parses toJsonText() rather than reading data(), because the text is what is sent and
        // what a cached text would change; for example, messages 5 and 6 give "TextMessagesUpdated
        // 5,6" and room 10 with one unread message gives "RoomUpdated room 10 unread 1".
        QStringList lines;
        for (const JsonEvent &event : events) {
            const QJsonObject json = QJsonDocument::fromJson(event.toJsonText().toUtf8()).object();
            const QJsonObject data = json.value(QStringLiteral("data")).toObject();
            QStringList ids;
            for (const QJsonValue &message : data.value(QStringLiteral("messages")).toArray()) {
                ids.append(QString::number(message.toObject().value(QStringLiteral("messageId")).toInteger()));
            }
            // Only room events carry a "room" member, so message events yield their ids alone.
            if (data.contains(QStringLiteral("room"))) {
                const QJsonObject room = data.value(QStringLiteral("room")).toObject();
                ids.append(QStringLiteral("room %1 unread %2")
                               .arg(room.value(QStringLiteral("roomId")).toInteger())
                               .arg(room.value(QStringLiteral("unreadMessageCount")).toInt()));
            }
            lines.append(json.value(QStringLiteral("type")).toString() + QLatin1Char(' ') + ids.join(QLatin1Char(',')));
        }
        return lines;
    }
};

TEST_F(JsonEventMapperTest, ABatchOverTwoRoomsAsEachUserSeesIt)
{
    // User 2 posts in shared room 10 and user 1 posts in room 20, which only user 1 can see.
    const TextMessage inShared = post(2, 10);
    const TextMessage inPrivate = post(1, 20);
    QList<TextMessage> batch{inShared, inPrivate};
    // The same two-message set is passed as both arguments, so each mapping has to filter the
    // batch by the rooms of its user.
    const TextMessagesUpdatedEngineEvent event{TextMessageSet(batch), TextMessageSet(batch)};
    const QString sharedId = QString::number(inShared.textMessageId());
    const QString privateId = QString::number(inPrivate.textMessageId());

    // One cache for all three, as in one delivery; user 2 maps in between, so
    // a text shared wrongly would reach user 1 or user 3.
    JsonEventMappingCache cache(m_engine.get());
    // User 2 is shown only the shared message, and room 10 has 0 unread messages because the only
    // new message there is user 2's own.
    EXPECT_EQ(summary(JsonEventMapper(m_engine.get(), 2).map(event, cache)),
              (QStringList{QStringLiteral("TextMessagesUpdated ") + sharedId, QStringLiteral("RoomUpdated room 10 unread 0")}));
    // User 1 is shown both messages; room 10 has 1 unread message from user 2, and room 20 has 0
    // because its message is user 1's own.
    EXPECT_EQ(summary(JsonEventMapper(m_engine.get(), 1).map(event, cache)),
              (QStringList{QStringLiteral("TextMessagesUpdated ") + sharedId + QLatin1Char(',') + privateId,
                           QStringLiteral("RoomUpdated room 10 unread 1"), QStringLiteral("RoomUpdated room 20 unread 0")}));
    // User 3 is in neither room, so the whole batch maps to no events.
    EXPECT_EQ(summary(JsonEventMapper(m_engine.get(), 3).map(event, cache)), QStringList());
}

TEST_F(JsonEventMapperTest, ANewRoomGoesToItsMembersWithTheirOwnView)
{
    // User 2's message leaves one unread message for user 1 and none for user 2.
    post(2, 10);
    const RoomCreatedEngineEvent event(10);
    EXPECT_EQ(summary(JsonEventMapper(m_engine.get(), 1).map(event)), QStringList{QStringLiteral("RoomCreated room 10 unread 1")});
    EXPECT_EQ(summary(JsonEventMapper(m_engine.get(), 2).map(event)), QStringList{QStringLiteral("RoomCreated room 10 unread 0")});
    // Only members of the room receive its creation.
    EXPECT_EQ(summary(JsonEventMapper(m_engine.get(), 3).map(event)), QStringList());
}

TEST_F(JsonEventMapperTest, EachRenameIsMappedWithTheNewNameThoughTheWatcherListensLater)
{
    // The stream listens before the display-name watcher exists, as in the server.
    QObject streamContext;
    // The lambda collects the display name from each mapped room event, in the order the events
    // arrive.
    QStringList names;
    QObject::connect(m_engine.get(), &Engine::engineEvent, &streamContext, [&](const EngineEvent &event) {
        for (const JsonEvent &json : JsonEventMapper(m_engine.get(), 1).map(event)) {
            names.append(
                json.data().value(QStringLiteral("room")).toObject().value(QStringLiteral("displayName")).toString());
        }
    });
    // This first call to instance() comes after the connection above, so the stream's handler runs
    // before the watcher's handler for every engine event.
    ASSERT_EQ(RoomsDisplayNamesWatcher::instance(m_engine.get())->roomDisplayName(10, 1), QStringLiteral("room 10"));

    for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")}) {
        // The room is reread on every pass so the update keeps its properties and creation time;
        // lastModified is raised by one so each update carries a later time than the stored room.
        const Room room = m_engine->roomEngine()->findRoomByRoomId(10);
        m_engine->roomEngine()->updateRoom(Room(10, RoomType::Public, name, room.properties(), room.createdUtcMillis(),
                                                room.lastModifiedUtcMillis() + 1));
    }
    // Each event shows the name it set, not the one before, although the watcher is told of the
    // rename only after the stream.
    EXPECT_EQ(names, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

} // namespace
