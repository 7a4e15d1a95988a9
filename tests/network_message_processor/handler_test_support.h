#pragma once

// Runs single handlers the way the processor does after a granted permission
// check, and logs protocol clients in.

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "handler_run.h"
#include "network_message_processor/request_handler.h"
#include "processor_test_support.h"

namespace handler_test {

class HandlerFixture : public processor_test::ProcessorFixture
{
protected:
    // Starts the handler with a receiver and waits for it to end; the one
    // response, or null when it answered nothing.
    std::unique_ptr<client_server_protocol::Response> run(RequestHandler *handler,
                                                          int timeoutMs = processor_test::kAnswerWaitMs)
    {
        HandlerRun run = runHandler(handler, m_server.get(), std::string(), timeoutMs);
        EXPECT_LE(run.responseCount, 1);
        return std::move(run.response);
    }

    // The request's response of the expected class, answered to the user.
    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> ask(const client_server_protocol::Request &request, qint64 requesterUserId,
                                       const QByteArray &userSessionId = QByteArray(32, 's'))
    {
        std::unique_ptr<client_server_protocol::Response> response =
            run(m_processor->createPostLoginRequestHandler(request, requesterUserId, userSessionId));
        EXPECT_TRUE(response);
        if (!response) {
            return nullptr;
        }
        EXPECT_EQ(response->requestId(), request.requestId());
        return std::unique_ptr<ResponseClass>(static_cast<ResponseClass *>(response.release()));
    }

    // A client logged in over TLS with the given client type and device token.
    processor_test::ProtocolClient *loggedInClient(const QString &userName, const QString &password,
                                                   ClientType clientType = ClientType::Windows,
                                                   const QString &deviceToken = QString(),
                                                   QByteArray *userSessionId = nullptr)
    {
        processor_test::ProtocolClient *client = connectProtocolClient();
        const auto response = client->ask<client_server_protocol::LoginResponse>(
            client_server_protocol::LoginRequest(++m_loginRequestId, userName, password, clientType, deviceToken, false),
            client_server_protocol::NetworkMessageType::LoginResponse);
        EXPECT_TRUE(response && response->status() == LoginResponseStatus::Success);
        if (response && userSessionId) {
            *userSessionId = response->userSessionId();
        }
        return client;
    }

    // Makes the id counter hand out ids above userId, past users that a test
    // created with fixed ids.
    void skipUserIdsUpTo(qint64 userId)
    {
        for (int i = 0; i < 10000 && m_engine->userEngine()->nextUserId() < userId; ++i) {
        }
    }

    qint32 m_loginRequestId = 1000;
};

} // namespace handler_test
