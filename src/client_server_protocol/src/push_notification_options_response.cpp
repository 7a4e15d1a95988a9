/*
 * Converts the push-notification-options response. Unlike the ping and presence responses, it
 * carries its error as a byte-array argument, written by the base's requestIdAndErrorArgs and read
 * back with ResponseError::fromByteArray. The options record is nested as its own byte array and
 * coded by PushNotificationOptions.
 */
#include "client_server_protocol/src/push_notification_options_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

PushNotificationOptionsResponse::PushNotificationOptionsResponse()
    : Response(NetworkMessageType::PushNotificationOptionsResponse)
{
}

PushNotificationOptionsResponse::PushNotificationOptionsResponse(
    qint32 requestId, const ResponseError &error, const PushNotificationOptions &pushNotificationOptions)
    : Response(NetworkMessageType::PushNotificationOptionsResponse, requestId, error)
    , m_pushNotificationOptions(pushNotificationOptions)
{
}

PushNotificationOptionsResponse PushNotificationOptionsResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    // The three reads run in sequence with no check between them; the single error test afterwards
    // covers all of them.
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const QByteArray recordBytes = reader.readByteArray();
    // Only a missing or mistyped element fails here. The contents of the two byte arrays are
    // decoded afterwards, and their decode failures fall back to defaults instead of rejecting the
    // response.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return PushNotificationOptionsResponse();
    }
    return PushNotificationOptionsResponse(
        requestId, ResponseError::fromByteArray(errorBytes), PushNotificationOptions::fromByteArray(recordBytes));
}

ArgList PushNotificationOptionsResponse::toArgs() const
{
    // The order must match fromArgs: request id, then error, then the record.
    ArgList args = requestIdAndErrorArgs();
    args.appendByteArray(m_pushNotificationOptions.toByteArray());
    return args;
}

QString PushNotificationOptionsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The label text includes ".toString()" as written.
    builder.add(QStringLiteral("m_pushNotificationOptions.toString()"), m_pushNotificationOptions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
