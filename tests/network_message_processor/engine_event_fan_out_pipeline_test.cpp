/*
 * Checks that posting to a room fans out a created-message event to each connected member, and
 * that on the author's own connection this event comes before the post's response. The fixture
 * logs each client in after a handshake, because only handshaken connections receive events. The
 * test reads the order of the types pending on the author's connection. It also checks that a
 * connected user who is not a member gets nothing.
 */
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "engine/room_engine.h"
#include "handler_test_support.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

namespace engine_event_fan_out_pipeline_test {

using client_server_protocol::NetworkMessageType;

// Adds a single helper to HandlerFixture: a client that is ready to receive events.
class EngineEventFanOutPipelineTest : public handler_test::HandlerFixture
{
protected:
    // Events reach only connections that completed the handshake.
    processor_test::ProtocolClient *handshakenAndLoggedIn(const QString &userName)
    {
        processor_test::ProtocolClient *client = connectProtocolClient();
        // The request ids 1 and 2 are reused on every client; each one is on its own connection.
        EXPECT_TRUE(client->ask<client_server_protocol::HandshakeResponse>(
            client_server_protocol::HandshakeRequest(1, 21, HostPort(), {}), NetworkMessageType::HandshakeResponse));
        // The password "pw" matches the one the test gives createUser.
        const auto response = client->ask<client_server_protocol::LoginResponse>(
            client_server_protocol::LoginRequest(2, userName, "pw", ClientType::Windows, QString(), false),
            NetworkMessageType::LoginResponse);
        EXPECT_TRUE(response && response->status() == LoginResponseStatus::Success);
        return client;
    }
};

// The events a request causes are queued before that request's response.
TEST_F(EngineEventFanOutPipelineTest, NewMessageEventReachesTheAuthorBeforeItsResponseAndEveryMember)
{
    createUser(1, "alice", "pw");
    createUser(2, "bob", "pw");
    createUser(3, "carol", "pw");
    // Room 30 gets only users 1 and 2, so carol (3) is connected but not a member.
    m_engine->roomEngine()->createRoom(Room(30, RoomType::Public, "room", RoomProperties(), 1, 1),
                                       {UserToRoomRelation(1, 30, UserToRoomRelationProperties()),
                                        UserToRoomRelation(2, 30, UserToRoomRelationProperties())});
    processor_test::ProtocolClient *alice = handshakenAndLoggedIn("alice");
    processor_test::ProtocolClient *bob = handshakenAndLoggedIn("bob");
    processor_test::ProtocolClient *carol = handshakenAndLoggedIn("carol");
    alice->pendingTypes(200);

    // Alice posts "hi" to room 30 with request id 7, without waiting for the answer, so the order
    // of arrival can be inspected.
    alice->send(client_server_protocol::CreateTextMessageRequest(
        7, 30, 0, TextMessageType::Regular, TextMarkupType::TextPlain, "hi", TextMessageProperties().toByteArray()));

    QList<NetworkMessageType> types;
    // Polls for up to 30 s, and each pass keeps the latest snapshot in types, so the snapshot that
    // first holds the response also shows what came before it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            types = alice->pendingTypes();
            return types.contains(NetworkMessageType::CreateTextMessageResponse);
        },
        30000));
    const auto response = alice->take<client_server_protocol::Response>(NetworkMessageType::CreateTextMessageResponse);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->error().errorText().isEmpty()) << response->error().errorText().toStdString();
    const qsizetype event = types.indexOf(NetworkMessageType::TextMessageCreatedEvent);
    ASSERT_GE(event, 0);
    // The event's position must come before the response's in that same snapshot.
    EXPECT_LT(event, types.indexOf(NetworkMessageType::CreateTextMessageResponse));
    EXPECT_TRUE(bob->take<client_server_protocol::NetworkMessage>(NetworkMessageType::TextMessageCreatedEvent));
    // Carol is given 300 ms to receive anything, and no created-message event may arrive.
    EXPECT_FALSE(carol->pendingTypes(300).contains(NetworkMessageType::TextMessageCreatedEvent)) << "not a member";
}

} // namespace engine_event_fan_out_pipeline_test
