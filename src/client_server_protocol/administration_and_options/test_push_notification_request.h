#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_TEST_PUSH_NOTIFICATION_REQUEST_FIELDS(F) \
    /* a Target, as the client sent it */                               \
    F(target, Int32)

namespace client_server_protocol {

// An administrator asks for a test push notification, to the sessions of the
// requester or of every user.
//
// Arguments: Int32 request id, Int32 target.
class TestPushNotificationRequest : public Request
{
public:
    // Who receives the test notification. The message keeps the number as it
    // arrived; the server treats every number other than SenderOnly as AllUsers.
    enum Target : qint32 {
        SenderOnly = 0,
        AllUsers = 1,
    };

    // The text names the target (Unknown for another number), with the older
    // labels "isNull", "requestId" and "target".
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(TestPushNotificationRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_TEST_PUSH_NOTIFICATION_REQUEST_FIELDS)
};

class TestPushNotificationResponse
    : public FieldlessResponse<TestPushNotificationResponse, NetworkMessageType::TestPushNotificationResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
