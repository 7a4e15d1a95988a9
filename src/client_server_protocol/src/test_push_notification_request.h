#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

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

    // The null request: SenderOnly.
    TestPushNotificationRequest();
    TestPushNotificationRequest(qint32 requestId, qint32 target);

    qint32 target() const { return m_target; }

    // By index; the target is taken without a range check. A missing or
    // mistyped argument logs "Wrong args:" at critical level and gives the null
    // request.
    static TestPushNotificationRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Every label even when null; the target by its name, "Unknown" for a
    // number outside Target.
    QString toString() const override;

private:
    qint32 m_target;
};

class TestPushNotificationResponse
    : public FieldlessResponse<TestPushNotificationResponse, NetworkMessageType::TestPushNotificationResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
