/*
 * Checks the two factories that turn a request into its handler, one used before login and one
 * after. Each helper wraps the factory's raw pointer in a unique_ptr, so the test owns the handler
 * and a null return becomes an empty pointer. The tests check what a handler carries: no user or
 * session before login, the given user and session after, and the given connection id in both
 * cases. They also check which concrete handler class each request type gets, and that a type
 * outside a factory's table gets none.
 */
#include "network_message_processor/impl/request_handler_factories.h"

#include "client_server_protocol/room/send_invite_request.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/init_connection_request.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/presence_statuses_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "network_message_processor/impl/handlers/session/login_request_handler.h"
#include "network_message_processor/impl/request_handler_declarations.h"
#include "network_message_processor/request_handler.h"

#include <gtest/gtest.h>

#include <memory>

namespace request_handler_factories_test {

using namespace client_server_protocol;
using network_message_processor_impl::createPostLoginRequestHandler;
using network_message_processor_impl::createPreLoginRequestHandler;

// The factories receive these values unchanged, and the tests compare the handlers' accessors
// against them. The session id is 32 bytes and the connection id is 16 characters.
const QByteArray kConnectionId("connection-id-16");
const QByteArray kSessionId(32, 's');

std::unique_ptr<RequestHandler> preLogin(const Request &request)
{
    // No TCP connection is passed, so tcpConnection() and userSession() are expected to be null.
    return std::unique_ptr<RequestHandler>(createPreLoginRequestHandler(request, nullptr, kConnectionId));
}

std::unique_ptr<RequestHandler> postLogin(const Request &request)
{
    // The user id 7 is the one PostLoginHandlersCarryTheUserAndTheSession expects back from
    // userId().
    return std::unique_ptr<RequestHandler>(createPostLoginRequestHandler(request, 7, kSessionId, nullptr, kConnectionId));
}

TEST(RequestHandlerFactoriesTest, PreLoginHandlersRunAsNobodyWithoutASession)
{
    const HandshakeRequest handshake(1, 21, HostPort(), {});
    const LoginRequest login(2, QStringLiteral("alice"), QStringLiteral("secret"), ClientType::Windows, QString(), false);
    // Both pre-login types must carry the same identity, so they share one loop. The request's
    // type name is printed when no handler comes back.
    for (const Request *request : std::initializer_list<const Request *>{&handshake, &login}) {
        const std::unique_ptr<RequestHandler> handler = preLogin(*request);
        ASSERT_TRUE(handler) << request->type().name().toStdString();
        // The value -1 stands for no user before login, and it goes with an empty session id.
        EXPECT_EQ(handler->userId(), -1);
        EXPECT_TRUE(handler->userSessionId().isEmpty());
        EXPECT_EQ(handler->connectionId(), kConnectionId);
        EXPECT_EQ(handler->request().type(), request->type());
        EXPECT_EQ(handler->tcpConnection(), nullptr);
        EXPECT_EQ(handler->userSession(), nullptr);
        // Every handler reports the base's meta-object.
        EXPECT_STREQ(handler->metaObject()->className(), "RequestHandler");
    }
    // The temporary handler lives until the end of the full expression, so the cast reads a live
    // object.
    EXPECT_TRUE(dynamic_cast<network_message_processor_impl::HandshakeRequestHandler *>(preLogin(handshake).get()));
    EXPECT_TRUE(dynamic_cast<network_message_processor_impl::LoginRequestHandler *>(preLogin(login).get()));
}

TEST(RequestHandlerFactoriesTest, PostLoginHandlersCarryTheUserAndTheSession)
{
    const LogoutRequest logout(3);
    const std::unique_ptr<RequestHandler> handler = postLogin(logout);
    ASSERT_TRUE(dynamic_cast<network_message_processor_impl::LogoutRequestHandler *>(handler.get()));
    EXPECT_EQ(handler->userId(), 7);
    EXPECT_EQ(handler->userSessionId(), kSessionId);
    EXPECT_EQ(handler->connectionId(), kConnectionId);
    EXPECT_TRUE(dynamic_cast<network_message_processor_impl::PresenceStatusesRequestHandler *>(
        postLogin(PresenceStatusesRequest(4, FlatSet<qint64>{1, 2})).get()));
}

TEST(RequestHandlerFactoriesTest, ATypeOutsideATableGetsNoHandler)
{
    const LoginRequest login(2, QStringLiteral("alice"), QStringLiteral("secret"), ClientType::Windows, QString(), false);
    const PingRequest ping(5, 1, 0);
    const InitConnectionRequest init(6, QByteArray(32, 'x'));
    const LogoutRequest logout(3);
    const SendInviteRequest invite(8, 1, 2);
    // This request is default-constructed, because only the pre-login factory's refusal of its
    // type is checked.
    const CreateTextMessageRequest createTextMessage;
    // Login and the other pre-login requests exist only before login.
    EXPECT_FALSE(postLogin(login));
    EXPECT_FALSE(postLogin(ping));
    EXPECT_FALSE(postLogin(init));
    EXPECT_FALSE(preLogin(logout));
    EXPECT_FALSE(preLogin(createTextMessage));
    // No handler anywhere.
    EXPECT_FALSE(preLogin(invite));
    EXPECT_FALSE(postLogin(invite));
}

} // namespace request_handler_factories_test
