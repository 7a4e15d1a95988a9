// The handler frame of the web API driven directly on a request context: the
// refused permission, and replies held by the commit gate until the writes
// they may report are committed.

#include "http_request_processor/impl/handlers/get_status_json_request_handler.h"
#include "http_request_processor/impl/json_request_handler.h"

#include "web_test_support.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "web_server_kit/http_server_core/http_request_context.h"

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

} // namespace
