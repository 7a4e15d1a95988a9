/*
 * Gives TestPushNotificationRequest a hand-written text form that names the target, while reading
 * and writing the arguments come from the field list.
 */
#include "client_server_protocol/administration_and_options/test_push_notification_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

QString TestPushNotificationRequest::toString() const
{
    QString targetName;
    // m_target holds the raw Int32, so a value such as 5 falls to default and shows as Unknown,
    // yet it still reads and writes unchanged.
    switch (m_target) {
    case SenderOnly:
        targetName = QStringLiteral("SenderOnly");
        break;
    case AllUsers:
        targetName = QStringLiteral("AllUsers");
        break;
    default:
        targetName = QStringLiteral("Unknown");
        break;
    }
    // Starts from the bare type name rather than debugStringBuilder() and adds each label itself.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull"), isNull());
    builder.add(QStringLiteral("requestId"), QString::number(requestId()));
    builder.add(QStringLiteral("target"), targetName);
    return builder.toString();
}

CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(TestPushNotificationRequest, Request,
                                        CLIENT_SERVER_PROTOCOL_TEST_PUSH_NOTIFICATION_REQUEST_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(TestPushNotificationRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_TEST_PUSH_NOTIFICATION_REQUEST_FIELDS)

} // namespace client_server_protocol
