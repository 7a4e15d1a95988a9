/*
 * Checks how four protocol messages are read from argument lists and then turned into text. Each
 * FromArgs row pairs a reader made by readerOf with an ArgList built by argsOf. It also gives the
 * text the message must show and whether a "Wrong args:" critical line must be logged. A refused
 * list yields the class's "[Null]" text. NullTexts checks the text and the emptiness of events
 * built by default.
 */
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/synchronisation/data_sync_required_event.h"

#include "log_capture.h"
#include "protocol_test_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace client_server_protocol::core_messages_test {

// Fills a fresh ArgList through the given function and returns it by value, so a table row can
// build its list in place.
ArgList argsOf(const std::function<void(ArgList *)> &fill)
{
    ArgList args;
    fill(&args);
    return args;
}

// Reads the list with the class's fromArgs and gives the message's text.
using Reader = std::function<QString(const ArgList &)>;

// Binds one message class to the Reader shape so that rows of different classes share one table;
// the static fromArgs result is turned into text at once.
template<typename Message>
Reader readerOf()
{
    return [](const ArgList &args) { return Message::fromArgs(args).toString(); };
}

TEST(CoreMessages, FromArgs)
{
    // Byte form of an error whose text is "no". The LogoutResponse row puts it in its second
    // element and expects it back as a CommonError in the text.
    const QByteArray errorBytes = ResponseError(QStringLiteral("no")).toByteArray();
    const struct
    {
        const char *name;
        Reader read;
        ArgList args;
        QString text;
        // True when the row expects the read to log a critical line that holds "Wrong args:".
        bool isRefused;
    } cases[] = {
        {"LogoutRequest", readerOf<LogoutRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         QStringLiteral("LogoutRequest[requestId()=5]"), false},
        {"LogoutRequest empty", readerOf<LogoutRequest>(), ArgList(), QStringLiteral("LogoutRequest[Null]"), true},
        {"LogoutRequest Int64", readerOf<LogoutRequest>(), argsOf([](ArgList *a) { a->appendInt64(5); }),
         QStringLiteral("LogoutRequest[Null]"), true},
        {"LogoutResponse", readerOf<LogoutResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(errorBytes); }),
         QStringLiteral("LogoutResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=CommonError, m_errorText=no]]"),
         false},
        {"LogoutResponse without error", readerOf<LogoutResponse>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         QStringLiteral("LogoutResponse[Null]"), true},
        {"LogoutResponse error as String", readerOf<LogoutResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("no")); }),
         QStringLiteral("LogoutResponse[Null]"), true},
        {"ServerErrorEvent", readerOf<ServerErrorEvent>(),
         argsOf([](ArgList *a) { a->appendString(QStringLiteral("why")); a->appendInt8(1); }),
         QStringLiteral("ServerErrorEvent[m_explanation=why]"), false},
        {"ServerErrorEvent ByteArray", readerOf<ServerErrorEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray("why"); }), QStringLiteral("ServerErrorEvent[Null]"), true},
        {"DataSyncRequiredEvent", readerOf<DataSyncRequiredEvent>(), ArgList(),
         QStringLiteral("DataSyncRequiredEvent[]"), false},
        {"DataSyncRequiredEvent with arguments", readerOf<DataSyncRequiredEvent>(),
         argsOf([](ArgList *a) { a->appendString(QStringLiteral("x")); }), QStringLiteral("DataSyncRequiredEvent[]"),
         false},
    };
    // Each row gets its own LogCapture, so the log check sees only the lines of that row's read.
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(c.read(c.args), c.text) << c.name;
        EXPECT_EQ(log.contains(QtCriticalMsg, QStringLiteral("Wrong args:")), c.isRefused) << c.name;
    }
}

TEST(CoreMessages, NullTexts)
{
    // A default-built event shows "[Null]", while one read from an empty list shows "[]" in the
    // first test; isNull tells the two apart.
    EXPECT_EQ(ServerErrorEvent().toString(), QStringLiteral("ServerErrorEvent[Null]"));
    EXPECT_EQ(DataSyncRequiredEvent().toString(), QStringLiteral("DataSyncRequiredEvent[Null]"));
    EXPECT_TRUE(DataSyncRequiredEvent().isNull());
    EXPECT_TRUE(ServerErrorEvent().explanation().isEmpty());
}

} // namespace client_server_protocol::core_messages_test
