#pragma once

// Users in rooms with messages, clients logged in over TLS, and a way to run a
// handler directly (as the web API does) for request types whose permission
// rule refuses them in this setting.

#include "processor_test_support.h"

#include "held_thread_pool.h"

#include "client_server_protocol/core/network_message_type.h"
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "handler_run.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/pooled_answer_line.h"
#include "network_message_processor/impl/unanswered_window_requests.h"
#include "network_message_processor/pooled_answer_budget.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <QtCore/QList>
#include <QtTest/QTest>

#include <functional>

namespace room_message_test {

// The messages' ids, in their order.
inline QList<qint64> idsOf(const TextMessageSet &textMessages)
{
    QList<qint64> ids;
    for (const TextMessage &textMessage : textMessages) {
        ids.append(textMessage.textMessageId());
    }
    return ids;
}

using processor_test::ProtocolClient;

class RoomMessageFixture : public processor_test::ProcessorFixture
{
protected:
    static constexpr qint64 kAlice = 1;
    static constexpr qint64 kBob = 2;
    static constexpr qint64 kCarol = 3;
    // Belongs to no room.
    static constexpr qint64 kDave = 4;

    void SetUp() override
    {
        ProcessorFixture::SetUp();
        createUser(kAlice, QStringLiteral("alice"), QStringLiteral("alice-password"));
        createUser(kBob, QStringLiteral("bob"), QStringLiteral("bob-password"));
        createUser(kCarol, QStringLiteral("carol"), QStringLiteral("carol-password"));
        createUser(kDave, QStringLiteral("dave"), QStringLiteral("dave-password"));
    }

    // A client logged in over TLS as the user (name and password "<name>-password").
    ProtocolClient *loggedIn(const QString &userName)
    {
        ProtocolClient *client = connectProtocolClient();
        const auto response = client->ask<client_server_protocol::LoginResponse>(
            client_server_protocol::LoginRequest(++m_requestId, userName, userName + QStringLiteral("-password"),
                                                 ClientType::Windows, QString(), false),
            client_server_protocol::NetworkMessageType::LoginResponse);
        EXPECT_TRUE(response && response->status() == LoginResponseStatus::Success);
        return client;
    }

    // A client that shakes hands, offering compressed messages when
    // compressed, then logs in over TLS as the user (name and password
    // "<name>-password").
    ProtocolClient *handshakenAndLoggedIn(const QString &userName, bool compressed)
    {
        using namespace client_server_protocol;
        ProtocolClient *client = connectProtocolClient();
        QList<qint16> types{1, 2};
        if (compressed) {
            types.append(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);
        }
        EXPECT_TRUE(client->ask<HandshakeResponse>(HandshakeRequest(nextRequestId(), 21, HostPort(), types),
                                                   NetworkMessageType::HandshakeResponse));
        const auto login =
            client->ask<LoginResponse>(LoginRequest(nextRequestId(), userName, userName + QStringLiteral("-password"),
                                                    ClientType::Windows, QString(), false),
                                       NetworkMessageType::LoginResponse);
        EXPECT_TRUE(login && login->status() == LoginResponseStatus::Success);
        return client;
    }

    // A server's stop while large answers wait for the pool or are fitted
    // there. Alice's plain and her compressed client are logged in anew and
    // the pool held; ask sends their requests and waits until the answers are
    // on the pool or wait for it. The server then stops, the pool held or let
    // go: the tasks not begun are taken back, the running ones waited for,
    // and no handler, turn, budget request or share is left behind.
    void stopWhileAnswersArePooled(const std::function<void(ProtocolClient *plain, ProtocolClient *compressed)> &ask,
                                   int waitMs)
    {
        using namespace network_message_processor_impl;
        for (const bool isFitting : {false, true}) {
            SCOPED_TRACE(isFitting ? "fitting" : "waiting for the pool");
            if (!m_server) {
                startServer();
                createProcessor();
            }
            ProtocolClient *plain = handshakenAndLoggedIn(QStringLiteral("alice"), false);
            ProtocolClient *compressed = handshakenAndLoggedIn(QStringLiteral("alice"), true);
            {
                HeldThreadPool pool;
                ASSERT_TRUE(pool.waitUntilHeld());
                ASSERT_NO_FATAL_FAILURE(ask(plain, compressed));
                if (isFitting) {
                    pool.release();
                }
                m_server.reset();
                EXPECT_EQ(FrameFittingTask::unfinishedCount(), 0);
                EXPECT_EQ(UnansweredWindowRequests::count(), 0);
                EXPECT_EQ(PooledAnswerLine::connectionCount(), 0);
                EXPECT_EQ(PooledAnswerBudget::waitingCount(), 0);
            }
            EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, waitMs));
        }
    }

    // Runs the user's post-login handler of the request without the
    // permission check and waits for its one response (null when none came).
    std::unique_ptr<client_server_protocol::Response> runDirect(const client_server_protocol::Request &request,
                                                                qint64 userId)
    {
        HandlerRun run = runHandler(m_processor->createPostLoginRequestHandler(request, userId, QByteArray(32, 's')),
                                    m_server.get(), request.type().name().toStdString());
        EXPECT_EQ(run.responseCount, 1);
        return std::move(run.response);
    }

    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> runDirectAs(const client_server_protocol::Request &request, qint64 userId)
    {
        std::unique_ptr<client_server_protocol::Response> response = runDirect(request, userId);
        EXPECT_TRUE(response && response->type().toInt() == request.type().toInt() + 1) << request.type().name().toStdString();
        if (!response || response->type().toInt() != request.type().toInt() + 1) {
            return nullptr;
        }
        return std::unique_ptr<ResponseClass>(static_cast<ResponseClass *>(response.release()));
    }

    // A public room with the members; the first member is its moderator.
    qint64 createPublicRoom(const QString &name, const QList<qint64> &memberIds)
    {
        const qint64 roomId = m_engine->roomEngine()->nextRoomId();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QList<UserToRoomRelation> relations;
        for (const qint64 memberId : memberIds) {
            UserToRoomRelationProperties properties;
            properties.setIsModerator(relations.isEmpty());
            relations.append(UserToRoomRelation(memberId, roomId, properties));
        }
        m_engine->roomEngine()->createRoom(Room(roomId, RoomType::Public, name, RoomProperties(), now, now), relations);
        EXPECT_FALSE(m_engine->roomEngine()->findRoomByRoomId(roomId).isNull());
        return roomId;
    }

    qint64 postMessage(qint64 userId, qint64 roomId, const QString &text, qint64 parentTextMessageId = 0,
                       const TextMessageProperties &properties = TextMessageProperties())
    {
        return m_engine->textMessageEngine()->createNewTextMessage(userId, roomId, parentTextMessageId,
                                                                   TextMessageType::Regular, TextMarkupType::TextPlain,
                                                                   text, properties);
    }

    TextMessage storedMessage(qint64 textMessageId)
    {
        return m_engine->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    }

    UserToRoomRelation relation(qint64 userId, qint64 roomId)
    {
        return m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    }

    qint32 nextRequestId() { return ++m_requestId; }

    qint32 m_requestId = 0;
};

} // namespace room_message_test
