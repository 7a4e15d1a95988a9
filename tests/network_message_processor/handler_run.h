#pragma once

#include "client_server_protocol/core/response.h"
#include "network_message_processor/request_handler.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// What a handler answered while it ran: its last response (null when none)
// and how many it gave.
struct HandlerRun
{
    std::unique_ptr<client_server_protocol::Response> response;
    int responseCount = 0;
};

// Starts the handler with a receiver living on the context's thread, as the
// web API does, and waits until the handler has deleted itself; a handler
// still alive after timeoutMs, or a null one (what names the request), fails
// the test.
inline HandlerRun runHandler(RequestHandler *handler, QObject *context, const std::string &what = std::string(),
                             int timeoutMs = 60000)
{
    HandlerRun run;
    EXPECT_NE(handler, nullptr) << what;
    if (!handler)
        return run;
    QObject::connect(handler, &RequestHandler::responseCreated, context,
                     [&run](client_server_protocol::Response *created) {
                         run.response.reset(created);
                         ++run.responseCount;
                     });
    QPointer<RequestHandler> alive(handler);
    handler->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, timeoutMs));
    return run;
}
