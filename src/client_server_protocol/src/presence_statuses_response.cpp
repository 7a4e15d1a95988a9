/*
 * Converts the presence-statuses response between its status map and two arguments. The record
 * bytes are coded by NetworkMessageUtil, as in PresenceStatusChangedEvent. Only the success
 * constructor exists, and no error argument is read or written.
 */
#include "client_server_protocol/src/presence_statuses_response.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "client_server_protocol/src/impl/network_message_util.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

PresenceStatusesResponse::PresenceStatusesResponse()
    : Response(NetworkMessageType::PresenceStatusesResponse)
{
}

PresenceStatusesResponse::PresenceStatusesResponse(qint32 requestId,
                                                   const QMap<qint64, PresenceStatus> &presenceStatuses)
    : Response(NetworkMessageType::PresenceStatusesResponse, requestId, ResponseError())
    , m_presenceStatuses(presenceStatuses)
{
}

PresenceStatusesResponse PresenceStatusesResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray records;
    // Unlike the request's id list, the records are required: [4] fails the ByteArray read and
    // gives the null response.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &records)) {
        qCritical() << "Wrong args:" << args.toString();
        return PresenceStatusesResponse();
    }
    QMap<qint64, PresenceStatus> presenceStatuses;
    // The decode result is ignored, so damaged records shrink the map instead of rejecting the
    // response.
    client_server_protocol_impl::NetworkMessageUtil::fromByteArray(records, &presenceStatuses);
    return PresenceStatusesResponse(requestId, presenceStatuses);
}

ArgList PresenceStatusesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_presenceStatuses));
    return args;
}

QString PresenceStatusesResponse::toString() const
{
    // The map is rendered by MessageFieldText, the same helper the change event uses.
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_presenceStatuses"),
                client_server_protocol_impl::MessageFieldText::presenceStatuses(m_presenceStatuses));
    return builder.toString();
}

} // namespace client_server_protocol
