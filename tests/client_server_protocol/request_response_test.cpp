/*
 * Tests protocol-core behaviour shared by all messages. It covers request ids drawn from two
 * threads, the session id hash, the request/response/null split of the sample messages, type names
 * matching class names, and the base text of requests and responses.
 */
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/session/calculate_user_session_id_hash.h"

#include "network_message_samples.h"
#include "protocol_test_printers.h"

#include <QtCore/QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace client_server_protocol::request_response_test {

// The only test of this executable that draws request ids, so the counter is
// fresh here whichever way the tests are run.
TEST(Request, NextRequestIdCountsFromOneAcrossThreads)
{
    // Two threads draw 1000 ids each; once sorted, the 2000 ids must be exactly 1 through 2000, so
    // none is repeated or skipped.
    std::vector<qint32> first(1000);
    std::vector<qint32> second(1000);
    auto draw = [](std::vector<qint32> *ids) {
        for (qint32 &id : *ids)
            id = Request::nextRequestId();
    };
    std::thread a(draw, &first);
    std::thread b(draw, &second);
    a.join();
    b.join();
    std::vector<qint32> all = first;
    all.insert(all.end(), second.begin(), second.end());
    std::sort(all.begin(), all.end());
    for (qsizetype i = 0; i < qsizetype(all.size()); ++i)
        ASSERT_EQ(all[i], i + 1);
    // Each thread saw its own draws in rising order.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
}

TEST(UserSessionIdHash, FirstSixteenBytesOfSha1)
{
    // Empty input still yields 16 bytes, checked against fixed expected bytes.
    EXPECT_EQ(calculateUserSessionIdHash(QByteArray()), QByteArray::fromHex("da39a3ee5e6b4b0d3255bfef95601890"));
    const QByteArray sessionId(32, '\x5a');
    const QByteArray hash = calculateUserSessionIdHash(sessionId);
    EXPECT_EQ(hash.size(), 16);
    // For other input the hash is the first 16 bytes of the SHA-1 digest, here of 32 bytes of
    // 0x5a.
    EXPECT_EQ(hash, QCryptographicHash::hash(sessionId, QCryptographicHash::Sha1).left(16));
}

TEST(NetworkMessage, KindsAndNullState)
{
    for (const auto &message : network_message_samples::filledMessages()) {
        const QString name = message->type().name();
        EXPECT_FALSE(message->isNull()) << name.toStdString();
        // The kind follows the type name suffix, so a type ending in neither suffix must report
        // neither kind.
        EXPECT_EQ(message->isRequest(), name.endsWith(QStringLiteral("Request"))) << name.toStdString();
        EXPECT_EQ(message->isResponse(), name.endsWith(QStringLiteral("Response"))) << name.toStdString();
    }
    for (const auto &message : network_message_samples::nullMessages())
        EXPECT_TRUE(message->isNull()) << message->type().name().toStdString();

    // A default message has request id 0, and a default response also has a default ResponseError.
    const LogoutRequest nullRequest;
    EXPECT_EQ(nullRequest.requestId(), 0);
    const LogoutResponse nullResponse;
    EXPECT_EQ(nullResponse.requestId(), 0);
    EXPECT_EQ(nullResponse.error(), ResponseError());
}

TEST(NetworkMessage, TypeNameIsClassName)
{
    QList<std::shared_ptr<NetworkMessage>> all = network_message_samples::filledMessages();
    all += network_message_samples::nullMessages();
    for (const auto &message : all) {
        // className is compared with the namespace prefix added to the type name.
        EXPECT_EQ(network_message_samples::className(*message),
                  QStringLiteral("client_server_protocol::") + message->type().name());
    }
}

TEST(Response, TextStartsWithTheBaseFields)
{
    // A ResponseError built from text alone prints with code CommonError.
    const LogoutResponse response(12, ResponseError(QStringLiteral("denied")));
    EXPECT_EQ(response.toString(),
              QStringLiteral("LogoutResponse[m_requestId=12, m_error=ResponseError[m_errorCode.name()=CommonError, "
                             "m_errorText=denied]]"));
    EXPECT_EQ(LogoutResponse().toString(), QStringLiteral("LogoutResponse[Null]"));
    EXPECT_EQ(LogoutRequest(12).toString(), QStringLiteral("LogoutRequest[requestId()=12]"));
    EXPECT_EQ(LogoutRequest().toString(), QStringLiteral("LogoutRequest[Null]"));
}

} // namespace client_server_protocol::request_response_test
