/*
 * Converts the request that sets the user's chosen presence status to and from an argument list of
 * a request id and one Int8, and prints it by the status name. An unknown status byte is not a
 * read error: only a failed read in fromArgs gives the null request.
 */
#include "client_server_protocol/src/set_presence_status_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetPresenceStatusRequest::SetPresenceStatusRequest()
    : Request(NetworkMessageType::SetPresenceStatusRequest)
    , m_presenceStatus(PresenceStatus::Undefined)
{
}

SetPresenceStatusRequest::SetPresenceStatusRequest(qint32 requestId, PresenceStatus presenceStatus)
    : Request(NetworkMessageType::SetPresenceStatusRequest, requestId)
    , m_presenceStatus(presenceStatus)
{
}

SetPresenceStatusRequest SetPresenceStatusRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // Read as Int8 because toArgs writes the status as a qint8.
    const qint8 statusValue = reader.readInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetPresenceStatusRequest();
    }
    // The byte is mapped only after the error check, so a status value that fromInt does not know
    // cannot make the request null.
    return SetPresenceStatusRequest(requestId, PresenceStatus::fromInt(statusValue));
}

ArgList SetPresenceStatusRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The status is narrowed to qint8 so its argument type matches readInt8 in fromArgs.
    args.appendInt8(qint8(m_presenceStatus.toInt()));
    return args;
}

QString SetPresenceStatusRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_presenceStatus.name()"), m_presenceStatus.name());
    return builder.toString();
}

} // namespace client_server_protocol
