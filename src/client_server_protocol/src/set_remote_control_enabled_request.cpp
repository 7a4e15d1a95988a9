/*
 * Carries the set of users allowed remote control in one room, together with the request id and
 * the room id. fromArgs reads the id, the room and the id set in sequence from an ArgReader,
 * reading the set through IdSetArgs. toArgs writes them back in the same order with the same
 * helper, so reading and writing stay symmetric. toString gives the null flag, the request id, the
 * room and the ids as a bracketed list.
 */
#include "client_server_protocol/src/set_remote_control_enabled_request.h"

#include "client_server_protocol/src/impl/bracketed_id_list.h"
#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetRemoteControlEnabledRequest::SetRemoteControlEnabledRequest()
    : Request(NetworkMessageType::SetRemoteControlEnabledRequest)
    , m_roomId(-1)
{
}

SetRemoteControlEnabledRequest::SetRemoteControlEnabledRequest(qint32 requestId, qint64 roomId,
                                                               const FlatSet<qint64> &enabledUserIds)
    : Request(NetworkMessageType::SetRemoteControlEnabledRequest, requestId)
    , m_roomId(roomId)
    , m_enabledUserIds(enabledUserIds)
{
}

SetRemoteControlEnabledRequest SetRemoteControlEnabledRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 roomId = reader.readInt64();
    const FlatSet<qint64> enabledUserIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    // The set is read before this check, so a malformed id list also yields the null request and
    // never a partial set.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetRemoteControlEnabledRequest();
    }
    return SetRemoteControlEnabledRequest(requestId, roomId, enabledUserIds);
}

ArgList SetRemoteControlEnabledRequest::toArgs() const
{
    ArgList args = requestIdArgs();
    args.appendInt64(m_roomId);
    client_server_protocol_impl::IdSetArgs::append(&args, m_enabledUserIds);
    return args;
}

QString SetRemoteControlEnabledRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_enabledUserIds"),
                client_server_protocol_impl::BracketedIdList::text(m_enabledUserIds.values()));
    return builder.toString();
}

} // namespace client_server_protocol
