/*
 * Converts TestPushNotificationRequest to and from a request id and a target number. fromArgs
 * keeps the target exactly as read, toArgs writes it back unchanged, and toString maps it to a
 * name.
 */
#include "client_server_protocol/src/test_push_notification_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TestPushNotificationRequest::TestPushNotificationRequest()
    : Request(NetworkMessageType::TestPushNotificationRequest)
    , m_target(SenderOnly)
{
}

TestPushNotificationRequest::TestPushNotificationRequest(qint32 requestId, qint32 target)
    : Request(NetworkMessageType::TestPushNotificationRequest, requestId)
    , m_target(target)
{
}

TestPushNotificationRequest TestPushNotificationRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    // On any failed read the null request is returned, so this starting value never reaches a
    // result.
    qint32 target = SenderOnly;
    if (!args.getInt32(0, &requestId) || !args.getInt32(1, &target)) {
        qCritical() << "Wrong args:" << args.toString();
        return TestPushNotificationRequest();
    }
    return TestPushNotificationRequest(requestId, target);
}

ArgList TestPushNotificationRequest::toArgs() const
{
    // The request id is written directly instead of through requestIdArgs, and the target follows
    // at index 1.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(m_target);
    return args;
}

QString TestPushNotificationRequest::toString() const
{
    QString targetName;
    // Example: a target of 2 passes through fromArgs and toArgs intact and prints here as
    // "Unknown".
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
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull"), isNull());
    builder.add(QStringLiteral("requestId"), QString::number(requestId()));
    builder.add(QStringLiteral("target"), targetName);
    return builder.toString();
}

} // namespace client_server_protocol
