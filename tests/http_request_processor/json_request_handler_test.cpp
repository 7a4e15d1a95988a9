// The handler frame of the web API driven directly on a request context: the
// refused permission, replies held by the commit gate until the writes they
// may report are committed, and large replies built on the thread pool.

#include "http_request_processor/impl/handlers/get_status_json_request_handler.h"
#include "http_request_processor/impl/json_request_handler.h"

#include "web_test_support.h"

#include "held_thread_pool.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "network_message_processor/pooled_answer_budget.h"
#include "web_server_kit/http_server_core/http_request_context.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonDocument>
#include <QtTest/QSignalSpy>

namespace {

namespace web = http_request_processor_impl;

// Asks for the server health, which only administrators may.
class ServerHealthProbeJsonRequestHandler : public web::JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override
    {
        return new client_server_protocol::ServerHealthRequest(client_server_protocol::Request::nextRequestId());
    }
};

// Asks for the user's own record; the reply counts as large: built on the
// pool from the response alone.
class LargeUsersJsonRequestHandler : public web::JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override
    {
        return new client_server_protocol::UsersByUserIdsRequest(client_server_protocol::Request::nextRequestId(),
                                                                 FlatSet<qint64>{11});
    }
    QJsonObject responseToJson(const client_server_protocol::Response &) override
    {
        return QJsonObject{{"builtInPlace", true}};
    }
    PooledReply pooledReply(const client_server_protocol::Response &) const override
    {
        return {[](const client_server_protocol::Response &) {
                    return QJsonObject{{"builtOnThePool", true}};
                },
                PooledAnswerBudget::kMinPooledBytes};
    }
};

class JsonRequestHandlerTest : public processor_test::ProcessorFixture
{
protected:
    // A context as the HTTP server hands it over, with no connection behind it.
    HttpRequestContext *newContext()
    {
        auto *request = new HttpRequest(nullptr, HttpRequestMethod::Get, QStringLiteral("/api/v1/x"), HttpHeaders());
        return new HttpRequestContext(&m_httpServer, request);
    }

    static QJsonObject bodyOf(HttpRequestContext *context)
    {
        QIODevice *body = context->response()->messageBody();
        if (!body) {
            return {};
        }
        body->seek(0);
        return QJsonDocument::fromJson(body->readAll()).object();
    }

    HttpServer m_httpServer{nullptr};
};

TEST_F(JsonRequestHandlerTest, RefusedPermissionAnswers500WithTheTypeName)
{
    createUser(11, QStringLiteral("alice"), QStringLiteral("pw"));
    HttpRequestContext *context = newContext();
    QSignalSpy ready(context->response(), &HttpResponse::responseReady);
    LogCapture logs;

    QPointer<web::JsonRequestHandler> handler = new ServerHealthProbeJsonRequestHandler;
    handler->init(11, QByteArray(), context, m_processor);
    handler->process();

    // The user's writes of this turn hold the reply until their commit.
    ASSERT_TRUE(ready.count() == 1 || ready.wait(30000));
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(context->response()->statusCode().value(), 500);
    EXPECT_EQ(bodyOf(context), (QJsonObject{{"httpStatusCode", 500},
                                            {"errorText", "Cannot create RequestHandler for ServerHealthRequest"}}));
    // A client's mistake, not a fault of the server: a warning, never critical.
    EXPECT_TRUE(logs.contains(QtWarningMsg, QStringLiteral("Permission denied for")));
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QStringLiteral("Permission denied for")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return handler.isNull(); }, 30000));
}

TEST_F(JsonRequestHandlerTest, ReplyWaitsForTheCommitAndIsDroppedWithItsContext)
{
    createUser(11, QStringLiteral("alice"), QStringLiteral("pw"));
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get())) << "the user's writes are committed";

    // Uncommitted writes in this turn: the reply waits for their commit.
    createUser(12, QStringLiteral("bob"), QStringLiteral("pw"));
    ASSERT_TRUE(m_engine->hasUncommittedWrites());
    HttpRequestContext *context = newContext();
    QSignalSpy ready(context->response(), &HttpResponse::responseReady);
    auto *handler = new web::GetStatusJsonRequestHandler;
    handler->init(11, QByteArray("\x01\xab", 2), context, m_processor);
    handler->process();
    EXPECT_EQ(ready.count(), 0);
    ASSERT_TRUE(ready.wait(30000));
    EXPECT_EQ(bodyOf(context), (QJsonObject{{"httpStatusCode", 200}, {"userId", 11}, {"userSessionId", "01ab"}}));

    // A client gone before its reply: nothing is written, nothing crashes.
    createUser(13, QStringLiteral("carol"), QStringLiteral("pw"));
    HttpRequestContext *goneContext = newContext();
    QPointer<web::JsonRequestHandler> goneHandler = new web::GetStatusJsonRequestHandler;
    goneHandler->init(11, QByteArray(), goneContext, m_processor);
    goneHandler->process();
    delete goneContext;
    EXPECT_TRUE(QTest::qWaitFor([&] { return goneHandler.isNull(); }, 30000));
}

TEST_F(JsonRequestHandlerTest, LargeRepliesAreBuiltOnThePoolWithinItsBudget)
{
    createUser(11, QStringLiteral("alice"), QStringLiteral("pw"));
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get())) << "the user's writes are committed";
    ASSERT_EQ(PooledAnswerBudget::takenBytes(), 0);
    LogCapture logs;
    const auto process = [this](HttpRequestContext *context) {
        QPointer<web::JsonRequestHandler> handler = new LargeUsersJsonRequestHandler;
        handler->init(11, QByteArray(), context, m_processor);
        handler->process();
        return handler;
    };

    {
        // The reply waits for the pool, with its protocol handler long gone,
        // and is written once built.
        HeldThreadPool pool;
        ASSERT_TRUE(pool.waitUntilHeld());
        HttpRequestContext *context = newContext();
        QSignalSpy ready(context->response(), &HttpResponse::responseReady);
        const QPointer<web::JsonRequestHandler> handler = process(context);
        QTest::qWait(100);
        EXPECT_EQ(ready.count(), 0);
        EXPECT_FALSE(handler.isNull());
        EXPECT_EQ(PooledAnswerBudget::takenBytes(), PooledAnswerBudget::kMinPooledBytes);

        // A client gone while its reply is built: dropped, nothing crashes.
        HttpRequestContext *goneContext = newContext();
        const QPointer<web::JsonRequestHandler> goneHandler = process(goneContext);
        delete goneContext;
        pool.release();
        ASSERT_TRUE(ready.count() == 1 || ready.wait(30000));
        EXPECT_EQ(context->response()->statusCode().value(), 200);
        EXPECT_EQ(bodyOf(context), (QJsonObject{{"httpStatusCode", 200}, {"builtOnThePool", true}}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return handler.isNull() && goneHandler.isNull(); }, 30000));
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, 30000));

    // With the budget spent, the reply waits for its share instead of being
    // built on the main thread, and is built on the pool once there is one.
    std::shared_ptr<PooledAnswerBudget::Share> all = PooledAnswerBudget::take(PooledAnswerBudget::kMaxBytes);
    ASSERT_TRUE(all);
    HttpRequestContext *context = newContext();
    QSignalSpy ready(context->response(), &HttpResponse::responseReady);
    const QPointer<web::JsonRequestHandler> waiting = process(context);
    // One that waits when its client goes away is dropped.
    HttpRequestContext *goneContext = newContext();
    const QPointer<web::JsonRequestHandler> goneWaiting = process(goneContext);
    QTest::qWait(200);
    EXPECT_EQ(ready.count(), 0);
    delete goneContext;
    EXPECT_TRUE(QTest::qWaitFor([&] { return goneWaiting.isNull(); }, 30000));
    all.reset();
    ASSERT_TRUE(ready.count() == 1 || ready.wait(30000));
    EXPECT_EQ(bodyOf(context), (QJsonObject{{"httpStatusCode", 200}, {"builtOnThePool", true}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting.isNull(); }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, 30000));
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
}

TEST_F(JsonRequestHandlerTest, APooledReplyReachesTheResponseWithoutACopyOfItsBody)
{
    const web::JsonResponse written =
        web::JsonResponse(QJsonObject{{"text", QString(1024 * 1024, QLatin1Char('x'))}}).written();
    HttpResponse first;
    HttpResponse second;
    written.writeTo(&first);
    written.writeTo(&second);
    auto *firstBody = qobject_cast<QBuffer *>(first.messageBody());
    auto *secondBody = qobject_cast<QBuffer *>(second.messageBody());
    ASSERT_NE(firstBody, nullptr);
    ASSERT_NE(secondBody, nullptr);
    // Both responses hold the one body the pool wrote.
    EXPECT_EQ(firstBody->data().constData(), secondBody->data().constData());
    EXPECT_EQ(QJsonDocument::fromJson(firstBody->data()).object().value("text").toString().size(), 1024 * 1024);
    EXPECT_EQ(QJsonDocument::fromJson(firstBody->data()).object().value("httpStatusCode").toInt(), 200);
}

} // namespace
