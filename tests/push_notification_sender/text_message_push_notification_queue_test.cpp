/*
 * Drives the text-message push queue through its sender: pushes queued with
 * sendTextMessagePushNotification are held about five seconds, then sent to the path of their
 * client type, iOS to kSandboxPath and Android to kFcmPath, where m_standIn records each request.
 * A held push is dropped when a text-message update carries its recipient's read stamp for its
 * message, or when dropHeldPushNotifications names its user and token. pending() counts what is
 * still held. Each test first calls createSenderWithTokens, then queues pushes for the users, room
 * and messages built in SetUp.
 */
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "push_notification_sender/impl/text_message_push_notification_queue.h"
#include "push_service_fixture.h"

#include <QtTest/QTest>

namespace text_message_push_notification_queue_test {

using namespace push_service_test;

constexpr qint64 kAuthor = 1;
constexpr qint64 kReader = 2;
constexpr qint64 kOther = 3;
constexpr qint64 kRoom = 10;

// Every test starts from three active users related to one public room and two messages, 500 and
// 501, both by kAuthor, so kReader and kOther can each be the recipient of either.
class TextMessagePushNotificationQueueTest : public PushServiceFixture
{
protected:
    void SetUp() override
    {
        PushServiceFixture::SetUp();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QList<UserToRoomRelation> relations;
        for (qint64 userId : {kAuthor, kReader, kOther}) {
            m_engine->userEngine()->createUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                    User::hashPassword("pw"), UserStatus::Active, false,
                                                    UserProperties(), now, now));
            relations.append(UserToRoomRelation(userId, kRoom, UserToRoomRelationProperties()));
        }
        m_engine->roomEngine()->createRoom(Room(kRoom, RoomType::Public, "room", RoomProperties(), now, now),
                                           relations);
        for (qint64 textMessageId : {500, 501}) {
            m_engine->textMessageEngine()->createTextMessage(TextMessage(textMessageId, kAuthor, kRoom, 0,
                                                                         TextMessageType::Regular,
                                                                         TextMarkupType::TextPlain, "hello",
                                                                         TextMessageProperties(), now, now));
        }
    }

    // Writes a read stamp of now for one user on one message through the text-message engine; the
    // tests expect this update to drop a held push with that user and message.
    void markRead(qint64 readerUserId, qint64 textMessageId)
    {
        m_engine->textMessageEngine()->setTextMessagesReadTimestamps(
            readerUserId, {{textMessageId, QDateTime::currentMSecsSinceEpoch()}});
    }

    // Pulls message.token out of a JSON request body; FCM requests carry the token there, while
    // sandbox requests show it at the end of the path, as the reader check below uses.
    static QString bodyToken(const PushServiceStandIn::Request &request)
    {
        return QJsonDocument::fromJson(request.body)
            .object()
            .value("message")
            .toObject()
            .value("token")
            .toString();
    }

    // Reads the count straight from the queue inside the sender implementation, so checks do not
    // depend on requests having arrived.
    qsizetype pending() const { return senderImpl()->textMessagePushNotificationQueue()->pendingCount(); }
};

TEST_F(TextMessagePushNotificationQueueTest, HeldFiveSecondsAndDroppedOnlyWhenTheRecipientReads)
{
    createSenderWithTokens();
    const qint64 queuedAt = QDateTime::currentMSecsSinceEpoch();
    // Four pushes: one each for the reader and the other user on 500, and two with different
    // tokens for the other user on 501, which stay two separate pushes rather than merging.
    m_sender->sendTextMessagePushNotification(textPush(ClientType::iOS, "reader-500", kReader, 500));
    m_sender->sendTextMessagePushNotification(textPush(ClientType::iOS, "other-500", kOther, 500));
    m_sender->sendTextMessagePushNotification(textPush(ClientType::Android, "other-501", kOther, 501));
    m_sender->sendTextMessagePushNotification(textPush(ClientType::Android, "other-501-again", kOther, 501));
    ASSERT_EQ(pending(), 4);

    // A second in, well before any push is due, so the drops below happen while the pushes are
    // still held.
    QTest::qWait(1000);
    // The other user's read of 500 drops only their own push for 500; the
    // reader's read of 501 concerns no push of the reader.
    markRead(kOther, 500);
    EXPECT_EQ(pending(), 3);
    markRead(kReader, 501);
    EXPECT_EQ(pending(), 3);

    ASSERT_TRUE(m_standIn->waitForRequests(kSandboxPath, 1, 30000));
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 2, 30000));
    const PushServiceStandIn::Request reader = m_standIn->requestsTo(kSandboxPath)[0];
    EXPECT_EQ(reader.path, kSandboxPath + "reader-500");
    // Measured from just before queuing: about five seconds of hold, with room up to 7000 ms for a
    // late timer turn and delivery.
    const qint64 delay = reader.receivedUtcMillis - queuedAt;
    EXPECT_GE(delay, 4900);
    EXPECT_LE(delay, 7000);
    QStringList fcmTokens;
    for (const PushServiceStandIn::Request &request : m_standIn->requestsTo(kFcmPath))
        fcmTokens.append(bodyToken(request));
    // Sorted because the order in which the two 501 pushes arrive is not what is checked.
    fcmTokens.sort();
    EXPECT_EQ(fcmTokens, QStringList({"other-501", "other-501-again"})) << "each one queued is sent";

    // Due with the others, the read one would have gone in the same tick:
    // a little time for its request to arrive is enough.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending() == 0; }, 30000));
    QTest::qWait(500);
    EXPECT_EQ(m_standIn->requestsTo(kSandboxPath).size(), 1) << "the read one never goes";
}

// The held pushes of an ended session never reach the service; those of the
// recipient's other devices and of other recipients still go.
TEST_F(TextMessagePushNotificationQueueTest, DroppedPushesOfOneDeviceNeverLeave)
{
    createSenderWithTokens();
    // The reader's phone gets two pushes and the tablet one; the other user's push reuses the
    // phone's token, so dropping must match user and token together.
    m_sender->sendTextMessagePushNotification(textPush(ClientType::Android, "reader-phone", kReader, 500));
    m_sender->sendTextMessagePushNotification(textPush(ClientType::Android, "reader-phone", kReader, 501));
    m_sender->sendTextMessagePushNotification(textPush(ClientType::Android, "reader-tablet", kReader, 500));
    m_sender->sendTextMessagePushNotification(textPush(ClientType::Android, "reader-phone", kOther, 500));
    ASSERT_EQ(pending(), 4);

    // Removes only pushes whose user is kReader and token is reader-phone: 4 less those two leaves
    // 2.
    m_sender->dropHeldPushNotifications(kReader, "reader-phone");
    EXPECT_EQ(pending(), 2);
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 2, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending() == 0; }, 30000));
    QTest::qWait(500);
    QStringList fcmTokens;
    for (const PushServiceStandIn::Request &request : m_standIn->requestsTo(kFcmPath))
        fcmTokens.append(bodyToken(request));
    fcmTokens.sort();
    EXPECT_EQ(fcmTokens, QStringList({"reader-phone", "reader-tablet"})) << "the other recipient's and device's";
}

TEST_F(TextMessagePushNotificationQueueTest, AnyUpdateThatHoldsTheRecipientsReadStampDropsIt)
{
    createSenderWithTokens();
    // The reader reads 500 before any push exists; the push for 500 is still queued, as the count
    // of 2 below shows.
    markRead(kReader, 500);
    m_sender->sendTextMessagePushNotification(textPush(ClientType::iOS, "reader-500", kReader, 500));
    m_sender->sendTextMessagePushNotification(textPush(ClientType::iOS, "reader-501", kReader, 501));

    // Another kind of event changes nothing.
    m_engine->userEngine()->createUser(User(9, "late", User::hashPassword("pw"), UserStatus::Active, false,
                                            UserProperties(), 1, 1));
    EXPECT_EQ(pending(), 2);

    // An edit of the text still carries the earlier read stamp.
    TextMessage edited = m_engine->textMessageEngine()->findTextMessageByTextMessageId(500);
    ASSERT_TRUE(edited.properties().textMessageReadTimestamps().contains(kReader));
    edited.setText("edited");
    m_engine->textMessageEngine()->updateTextMessage(edited);
    // Only the push for 500 goes: the update is of that message, and 501 carries no read stamp of
    // the reader.
    EXPECT_EQ(pending(), 1);
}

TEST_F(TextMessagePushNotificationQueueTest, SwitchingPushOffLaterDoesNotStopAQueuedPush)
{
    createSenderWithTokens();
    m_sender->sendTextMessagePushNotification(textPush(ClientType::iOS, "queued", kReader, 500));
    // Switched off only once the push is held; the wait below expects the held push to be sent
    // anyway.
    setPushEnabled(false);
    ASSERT_TRUE(m_standIn->waitForRequests(kSandboxPath, 1, 30000));
}

} // namespace text_message_push_notification_queue_test
