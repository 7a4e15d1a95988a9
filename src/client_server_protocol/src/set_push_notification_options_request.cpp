/*
 * Packs the push notification options record into a request as an opaque byte array beside the
 * request id. fromArgs reads the two values in order through an ArgReader and checks for errors
 * once at the end. toArgs writes the record's bytes in the same order, and toString includes the
 * request id and the record's own text.
 */
#include "client_server_protocol/src/set_push_notification_options_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetPushNotificationOptionsRequest::SetPushNotificationOptionsRequest()
    : Request(NetworkMessageType::SetPushNotificationOptionsRequest)
{
}

SetPushNotificationOptionsRequest::SetPushNotificationOptionsRequest(
    qint32 requestId, const PushNotificationOptions &pushNotificationOptions)
    : Request(NetworkMessageType::SetPushNotificationOptionsRequest, requestId)
    , m_pushNotificationOptions(pushNotificationOptions)
{
}

SetPushNotificationOptionsRequest SetPushNotificationOptionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray recordBytes = reader.readByteArray();
    // This single check guards both reads, so every read must come before it; on error the values
    // already read are discarded.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetPushNotificationOptionsRequest();
    }
    // The record is decoded only after the error check, so its result never turns the request into
    // the null one.
    return SetPushNotificationOptionsRequest(requestId, PushNotificationOptions::fromByteArray(recordBytes));
}

ArgList SetPushNotificationOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_pushNotificationOptions.toByteArray());
    return args;
}

QString SetPushNotificationOptionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_pushNotificationOptions.toString()"), m_pushNotificationOptions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
