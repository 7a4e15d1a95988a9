/*
 * Checks NetworkMessage::createErrorResponse, which builds the response that refuses a given
 * request with a given error. EveryRowOfTheTypeList walks every message type, using AnyRequest so
 * that any type can be passed. It uses builtTypeIds to know which response classes are compiled
 * in. Rows checks single types, some whose responses show the refusal only through zeroed fields
 * and some that give no response. The last test checks that the returned shared pointer owns the
 * response and that a clone keeps its text.
 */
#include "log_capture.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"

#include "client_server_protocol/core/network_message_type_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace client_server_protocol::error_response_factory_test {

// A request of any registered type, built or not: the factory reads only the
// type and the request id.
class AnyRequest : public Request
{
public:
    // Passes type and id straight to Request; toArgs holds only the request id and toString the
    // builder's text with no fields added.
    AnyRequest(NetworkMessageType type, qint32 requestId) : Request(type, requestId) {}
    ArgList toArgs() const override { return requestIdArgs(); }
    QString toString() const override { return debugStringBuilder().toString(); }
};

// Expands the type-list macro once per row; pasting the row's isBuilt flag onto
// CLIENT_SERVER_PROTOCOL_BUILT_ gives a condition, and the ids of rows whose condition is true are
// collected.
std::set<int> builtTypeIds()
{
    std::set<int> built;
#define ERROR_RESPONSE_FACTORY_TEST_BUILT(id, Name, compression, isBuilt, ...) \
    if (CLIENT_SERVER_PROTOCOL_BUILT_##isBuilt)                                 \
        built.insert(id);
    CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(ERROR_RESPONSE_FACTORY_TEST_BUILT)
#undef ERROR_RESPONSE_FACTORY_TEST_BUILT
    return built;
}

// The one error every factory call here gets; responses are checked to carry it back by equality
// and in their text.
const ResponseError kDenied(QStringLiteral("Permission denied."));

// Sixty request types have a response of their own; each is built as soon as
// its response class is, and carries the request id and the error.
TEST(ErrorResponseFactory, EveryRowOfTheTypeList)
{
    const std::set<int> built = builtTypeIds();
    int rows = 0;
    // Walks every registered type, requests and others alike; a type with no error response type
    // must give a null pointer and is not counted.
    for (NetworkMessageType type : NetworkMessageType::allValues().values()) {
        SCOPED_TRACE(type.name().toStdString());
        const NetworkMessageType responseType = type.errorResponseType();
        LogCapture log;
        // Request id 17 lets each response be checked for carrying the same id back.
        const QSharedPointer<Response> response = NetworkMessage::createErrorResponse(AnyRequest(type, 17), kDenied);
        EXPECT_TRUE(log.messages().isEmpty());
        if (responseType == NetworkMessageType::Unknown) {
            EXPECT_TRUE(response.isNull());
            continue;
        }
        ++rows;
        EXPECT_TRUE(type.name().endsWith(QStringLiteral("Request")));
        // Each request with a response is numbered one below its response, except
        // InitConnectionRequest, whose response id 6 is checked in Rows.
        if (type != NetworkMessageType::InitConnectionRequest) {
            EXPECT_EQ(responseType.toInt(), type.toInt() + 1);
        }
        // A response type that is listed but not built gives a null pointer; the log check above
        // has already shown that this path logs nothing.
        if (built.count(responseType.toInt()) == 0) {
            EXPECT_TRUE(response.isNull());
            continue;
        }
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response->type(), responseType);
        // The runtime class name must equal the namespace plus the type's name, so the factory
        // must create the concrete response class, not a base.
        EXPECT_EQ(network_message_samples::className(*response),
                  QStringLiteral("client_server_protocol::") + responseType.name());
        EXPECT_FALSE(response->isNull());
        EXPECT_EQ(response->requestId(), 17);
        EXPECT_EQ(response->error(), kDenied);
    }
    // Counts the request types that have an error response type, so adding such a row to the type
    // list changes this number.
    EXPECT_EQ(rows, 60);
}

TEST(ErrorResponseFactory, Rows)
{
    // This response's byte form has an error field, so both the request id and the full error show
    // in its text; its type id is 239.
    const QSharedPointer<Response> global = NetworkMessage::createErrorResponse(
        SetBasicGlobalPermissionsRequest(17, GlobalPermissions::allGranted()), kDenied);
    ASSERT_FALSE(global.isNull());
    EXPECT_EQ(global->type().toInt(), 239);
    EXPECT_EQ(global->toString(),
              QStringLiteral("SetBasicGlobalPermissionsResponse[m_requestId=17, m_error=ResponseError["
                             "m_errorCode.name()=CommonError, m_errorText=Permission denied.]]"));

    // Responses whose byte form has no error: the refusal shows in their fields.
    const QSharedPointer<Response> init =
        NetworkMessage::createErrorResponse(InitConnectionRequest(5, QByteArray(32, '\x01')), kDenied);
    ASSERT_FALSE(init.isNull());
    EXPECT_EQ(init->type().toInt(), 6);
    // InitConnectionResponse carries the refusal as the UnknownError status, and the error text
    // never reaches its bytes.
    EXPECT_EQ(init.staticCast<InitConnectionResponse>()->status(), InitConnectionResponse::UnknownError);
    EXPECT_FALSE(init->toByteArray(false).contains("Permission denied."));

    const QSharedPointer<Response> handshake =
        NetworkMessage::createErrorResponse(HandshakeRequest(5, 21, HostPort(), {}), kDenied);
    ASSERT_FALSE(handshake.isNull());
    const auto &handshakeResponse = static_cast<const HandshakeResponse &>(*handshake);
    // The refused handshake leaves both version bounds at zero and the redirect address, server id
    // and list of supported types empty.
    EXPECT_EQ(handshakeResponse.minProtocolVersionSupportedByServer(), 0);
    EXPECT_EQ(handshakeResponse.maxProtocolVersionSupportedByServer(), 0);
    EXPECT_TRUE(handshakeResponse.redirectHostPort().isNull());
    EXPECT_TRUE(handshakeResponse.kestroServerId().isEmpty());
    EXPECT_TRUE(handshakeResponse.networkMessageTypesSupportedByServer().isEmpty());

    const QSharedPointer<Response> ping = NetworkMessage::createErrorResponse(PingRequest(5, 100, 7), kDenied);
    ASSERT_FALSE(ping.isNull());
    // Both timestamps of the refused ping are zero and are not taken from the request's values.
    EXPECT_EQ(static_cast<const PingResponse &>(*ping).clientTimestampUtcInMillis(), 0);
    EXPECT_EQ(static_cast<const PingResponse &>(*ping).serverTimestampUtcInMillis(), 0);

    LogCapture log;
    // These two requests yield a null pointer, and the capture shows that no line is logged for
    // them either.
    EXPECT_TRUE(NetworkMessage::createErrorResponse(SetSmtpServerOptionsRequest(5, SmtpServerOptions()), kDenied)
                    .isNull());
    EXPECT_TRUE(NetworkMessage::createErrorResponse(CreateUserRequest(5, QString(), QString(), UserProperties()),
                                                    kDenied)
                    .isNull());
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(ErrorResponseFactory, LivesAsLongAsItsLastSharedPointer)
{
    QSharedPointer<Response> response =
        NetworkMessage::createErrorResponse(SetUserStatusRequest(9, 12, UserStatus::Active), kDenied);
    ASSERT_FALSE(response.isNull());
    const QString text = response->toString();
    // clone makes a separate copy owned by the unique_ptr, which must outlive the shared object
    // and still give the same text.
    const std::unique_ptr<NetworkMessage> clone(response->clone());
    const QWeakPointer<Response> watcher = response;
    QSharedPointer<Response> second = response;
    // Dropping the first pointer leaves the second, so the weak watcher still sees the object.
    response.reset();
    EXPECT_FALSE(watcher.isNull());
    second.reset();
    // Once the last shared pointer is reset, the weak pointer turns null, showing that the
    // response was freed.
    EXPECT_TRUE(watcher.isNull());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->toString(), text);
}

} // namespace client_server_protocol::error_response_factory_test
