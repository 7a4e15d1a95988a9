#pragma once

// Sessions of the session fixture's users with test clients, and the network
// message processor: requests run through the post-login factory (as the web
// API runs them), other messages through the processor's whole pipeline.

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"
#include "engine/room_engine.h"
#include "handler_run.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/network_message_processor.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/session/user_session_settings.h"
#include "session_test_support.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace media_relay_test {

using client_server_protocol::NetworkMessageType;
using session_test::Client;

// Rooms: 10 {alice, bob}, 11 {alice, carol}, 12 {erin}, and here also
// 13 {alice, bob}.
class MediaRelayFixture : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_processor = new NetworkMessageProcessor(m_server.get(), m_server.get());
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_engine->roomEngine()->createRoom(
            Room(13, RoomType::Public, QStringLiteral("room13"), RoomProperties(), now, now),
            {UserToRoomRelation(session_test::kAlice, 13, UserToRoomRelationProperties()),
             UserToRoomRelation(session_test::kBob, 13, UserToRoomRelationProperties())});
    }

    // A session of the user with one connected client.
    Client *connectedSession(qint64 userId, UserSession **session = nullptr)
    {
        UserSession *created = createSession(userId);
        if (session) {
            *session = created;
        }
        return connectClient(created);
    }

    static UserSession *sessionOf(KestroServer *server, Client *client)
    {
        return server->userSessionPool()->findUserSessionByUserSessionId(client->connection->userSessionId());
    }
    UserSession *sessionOf(Client *client) const { return sessionOf(m_server.get(), client); }

    static void setEcho(UserSession *session, bool isScreenSharingEchoEnabled, bool isVideoEchoEnabled)
    {
        session->setUserSessionSettings(UserSessionSettings(false, isScreenSharingEchoEnabled, isVideoEchoEnabled));
    }

    static void setCamera(UserSession *session, const QList<qint64> &watchedRoomIds,
                          const QList<qint64> &streamedRoomIds)
    {
        session->setUserIntercomSummary(UserIntercomSummary(session->userId(), IntercomPeers(), IntercomPeers(),
                                                            IntercomPeers(watchedRoomIds),
                                                            IntercomPeers(streamedRoomIds)));
    }

    // Runs the request's handler for the session id and returns its response.
    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> ask(const client_server_protocol::Request &request, qint64 userId,
                                       const QByteArray &userSessionId)
    {
        std::unique_ptr<client_server_protocol::Response> response =
            runHandler(m_processor->createPostLoginRequestHandler(request, userId, userSessionId), m_server.get())
                .response;
        EXPECT_TRUE(response);
        EXPECT_TRUE(!response || response->requestId() == request.requestId());
        return std::unique_ptr<ResponseClass>(dynamic_cast<ResponseClass *>(response.release()));
    }

    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> ask(const client_server_protocol::Request &request, Client *from)
    {
        const UserSession *session = sessionOf(from);
        return ask<ResponseClass>(request, session->userId(), session->userSessionId());
    }

    // The message as the client's connection hands it to the processor.
    void relay(Client *from, const client_server_protocol::NetworkMessage &message)
    {
        m_processor->onNetworkMessage(message, from->connection);
    }

    QList<NetworkMessageType> typesReceived(Client *client)
    {
        QList<NetworkMessageType> types;
        for (const auto &message : drain(client)) {
            types.append(message->type());
        }
        return types;
    }

    // Per client, how many messages of the type it received.
    QList<int> countsOf(const QList<Client *> &clients, NetworkMessageType type)
    {
        QList<int> counts;
        for (Client *client : clients) {
            counts.append(int(typesReceived(client).count(type)));
        }
        return counts;
    }

    NetworkMessageProcessor *m_processor = nullptr;
};

} // namespace media_relay_test
