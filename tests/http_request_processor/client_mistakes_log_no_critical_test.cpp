// What clients do on a stale view of the data or by mistake, over both APIs
// of the live server: every such request is answered as refused and changes
// nothing, and none of them writes a critical line to the server's log.

#include "built_in_data_web_fixture.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/create_private_room_request.h"
#include "client_server_protocol/room/create_private_room_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/text_message/update_text_message_response.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

namespace client_mistakes_log_no_critical_test {

using namespace client_server_protocol;
using web_test::CurlReply;

class ClientMistakesLogNoCriticalTest : public web_test::BuiltInDataWebFixture
{
protected:
    // Used as both a message id and a room id that the test expects to be absent, so requests
    // naming it hit the "not there" paths.
    static constexpr qint64 kMissing = 999999;

    // Opens a new protocol client and logs it in. A failed login is recorded as a test failure,
    // but the client is still returned, so later refusals would be checked on a client that never
    // logged in.
    processor_test::ProtocolClient *loggedIn(const QString &userName, const QString &password)
    {
        processor_test::ProtocolClient *client = connectProtocolClient();
        const auto response = client->ask<LoginResponse>(
            LoginRequest(nextRequestId(), userName, password, ClientType::Windows, QString(), false),
            NetworkMessageType::LoginResponse);
        EXPECT_TRUE(response && response->status() == LoginResponseStatus::Success) << userName.toStdString();
        return client;
    }

    // Sends the request and expects a refusal as its answer.
    template<typename ResponseClass>
    void expectRefused(processor_test::ProtocolClient *client, const Request &request, NetworkMessageType answerType,
                       const char *what)
    {
        // Labels any failure below with the case being tried, since one test checks many refusals
        // through this helper.
        SCOPED_TRACE(what);
        const std::unique_ptr<ResponseClass> response = client->ask<ResponseClass>(request, answerType);
        // ASSERT here only returns from this helper. The test goes on with its next case.
        ASSERT_TRUE(response);
        // A refusal needs both a real error code and a non-empty error text. A bare code with no
        // text does not count.
        EXPECT_NE(response->error().errorCode(), ResponseErrorCode::NoError);
        EXPECT_FALSE(response->error().errorText().isEmpty());
    }

    // Creates the message through the engine, not through either API. Setup therefore makes no
    // requests before the log capture starts.
    qint64 postMessage(qint64 userId, qint64 roomId, const QString &text)
    {
        return m_engine->textMessageEngine()->createNewTextMessage(
            userId, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, text, TextMessageProperties());
    }

    TextMessage stored(qint64 textMessageId)
    {
        return m_engine->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    }

    // Ids start at 5001 and grow by one per call, so every protocol request in the test carries a
    // distinct id.
    qint32 nextRequestId() { return ++m_requestId; }

    qint32 m_requestId = 5000;
};

TEST_F(ClientMistakesLogNoCriticalTest,
       StaleReadMarksMalformedEditsAndMissingUsersAndRoomsAreRefusedWithoutACriticalLine)
{
    // Bob uses the web API through this cookie, while alice and admin below use the protocol.
    const QString bobCookieHeader = bobCookie();
    processor_test::ProtocolClient *alice = loggedIn(QStringLiteral("alice"), QStringLiteral("tarvy"));
    processor_test::ProtocolClient *admin = loggedIn(QStringLiteral("admin"), QStringLiteral("pomsu"));
    const qint64 aliceMessage = postMessage(m_aliceId, m_welcomeRoomId, QStringLiteral("from alice"));
    const qint64 adminBobMessage = postMessage(m_adminId, m_adminBobRoomId, QStringLiteral("for bob"));
    // Bob's own message, which he deletes below, so he has a message id that was valid a moment
    // ago.
    const qint64 deletedMessage = postMessage(m_bobId, m_welcomeRoomId, QStringLiteral("soon gone"));
    // A user who was there a moment ago.
    const User carol = createUser(60, QStringLiteral("carol"), QStringLiteral("carol-pw"));
    // Waits until the setup writes are committed, so the snapshot and the requests below see them.
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    // Kept to compare against after the refused edit.
    const TextMessage aliceMessageBefore = stored(aliceMessage);

    // Created only once setup is done; its entries are checked at the end.
    const LogCapture log;

    // The web API: the message is deleted while bob still shows it.
    const CurlReply deleted = deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(deletedMessage), bobCookieHeader);
    // The stale-view cases below depend on this delete having happened.
    ASSERT_EQ(deleted.statusCode, 200) << deleted.body.toStdString();
    // A deleted message and one that never existed get the same 404.
    for (const qint64 id : {deletedMessage, kMissing}) {
        const CurlReply reply = post(QStringLiteral("/api/v1/messages/%1/read").arg(id), {}, bobCookieHeader);
        EXPECT_EQ(reply.statusCode, 404) << id << reply.body.toStdString();
    }
    // Writes against what is gone: the message again (gone either way: 200), a
    // comment under it, a room that is not there.
    const qint64 messageCount = m_engine->textMessageEngine()->textMessageCount();
    // Deleting again still answers 200, because the message is gone either way.
    const CurlReply deletedAgain =
        deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(deletedMessage), bobCookieHeader);
    EXPECT_EQ(deletedAgain.statusCode, 200) << deletedAgain.body.toStdString();
    // Each must be a client error (4xx). A 5xx would mean the server failed instead of refusing.
    for (const CurlReply &reply :
         {post(QStringLiteral("/api/v1/messages/%1/comments").arg(deletedMessage), content("late"), bobCookieHeader),
          post(QStringLiteral("/api/v1/rooms/%1/messages").arg(kMissing), content("nowhere"), bobCookieHeader)}) {
        EXPECT_GE(reply.statusCode, 400) << reply.body.toStdString();
        EXPECT_LT(reply.statusCode, 500) << reply.body.toStdString();
    }
    // An unchanged count shows that neither the comment nor the post to the missing room was
    // stored.
    EXPECT_EQ(m_engine->textMessageEngine()->textMessageCount(), messageCount);
    // Bob is taken out of the room while he reads it.
    m_engine->userToRoomRelationEngine()->deleteUserToRoomRelation(m_bobId, m_welcomeRoomId);
    // Once bob is no longer a member, the message still exists, so the answer is 403 rather than
    // 404.
    const CurlReply removed = post(QStringLiteral("/api/v1/messages/%1/read").arg(aliceMessage), {}, bobCookieHeader);
    EXPECT_EQ(removed.statusCode, 403) << removed.body.toStdString();
    // The refusal also left no read mark for bob.
    EXPECT_FALSE(stored(aliceMessage).properties().textMessageReadTimestamps().contains(m_bobId));

    // The protocol: the same read marks, and a room alice is not in.
    for (const qint64 id : {deletedMessage, kMissing, adminBobMessage}) {
        // Three cases: a deleted message, a missing one, and one in the admin–bob private room
        // that alice is not in.
        expectRefused<SetTextMessagesReadTimestampsResponse>(
            alice, SetTextMessagesReadTimestampsRequest(nextRequestId(), QList<qint64>{id}, QList<qint64>()),
            NetworkMessageType::SetTextMessagesReadTimestampsResponse, "read mark over the protocol");
    }
    // The third case is the only one whose message still exists, so it is the one whose marks can
    // be checked.
    EXPECT_FALSE(stored(adminBobMessage).properties().textMessageReadTimestamps().contains(m_aliceId));
    // An edit whose properties blob is empty would reset every property.
    expectRefused<UpdateTextMessageResponse>(
        alice,
        UpdateTextMessageRequest(nextRequestId(), aliceMessage, TextMessageType::Regular, TextMarkupType::TextPlain,
                                 QStringLiteral("edited"), QByteArray()),
        NetworkMessageType::UpdateTextMessageResponse, "edit with an empty properties blob");
    // The whole stored message, properties included, equals the snapshot, so the refused edit
    // changed nothing.
    EXPECT_EQ(stored(aliceMessage), aliceMessageBefore);

    // A user deleted while the administrator still shows him, and a room that is not there.
    m_engine->userEngine()->deleteUser(carol.userId());
    // Makes sure carol is really gone before the admin acts on her.
    ASSERT_TRUE(m_engine->userEngine()->findUserByUserId(carol.userId()).isNull());
    expectRefused<AddUserToPublicRoomResponse>(
        admin, AddUserToPublicRoomRequest(nextRequestId(), carol.userId(), m_welcomeRoomId),
        NetworkMessageType::AddUserToPublicRoomResponse, "a deleted user added to a room");
    expectRefused<AddUserToPublicRoomResponse>(admin, AddUserToPublicRoomRequest(nextRequestId(), m_aliceId, kMissing),
                                               NetworkMessageType::AddUserToPublicRoomResponse,
                                               "a user added to a missing room");
    expectRefused<CreatePrivateRoomResponse>(admin, CreatePrivateRoomRequest(nextRequestId(), carol.userId()),
                                             NetworkMessageType::CreatePrivateRoomResponse,
                                             "a private room with a deleted user");
    // The refused request must also not have created the room.
    EXPECT_TRUE(m_engine->roomEngine()->findPrivateRoom(m_adminId, carol.userId()).isNull());
    // Lets any engine work started by the requests finish before the log is read.
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));

    // Only critical and fatal lines count. Warnings about refused requests are allowed.
    QStringList critical;
    for (const LogCapture::Entry &entry : log.entries()) {
        if (entry.type == QtCriticalMsg || entry.type == QtFatalMsg) {
            critical.append(entry.message);
        }
    }
    EXPECT_TRUE(critical.isEmpty()) << critical.join(QLatin1Char('\n')).toStdString();
}

} // namespace client_mistakes_log_no_critical_test
