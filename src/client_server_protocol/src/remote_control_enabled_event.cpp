/*
 * Converts the remote-control grant event between its object form and three sequential arguments.
 * ArgReader reads them and IdSetArgs handles the user id set in both directions. toString builds
 * its own text from the type name and always shows the null flag.
 */
#include "client_server_protocol/src/remote_control_enabled_event.h"

#include "client_server_protocol/src/impl/bracketed_id_list.h"
#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// -1 is also a real allower value, sent when the granting session is gone, so only isNull tells a
// failed read from such an event.
RemoteControlEnabledEvent::RemoteControlEnabledEvent()
    : NetworkMessage(NetworkMessageType::RemoteControlEnabledEvent, true)
    , m_allowerUserId(-1)
    , m_roomId(-1)
{
}

RemoteControlEnabledEvent::RemoteControlEnabledEvent(qint64 allowerUserId, qint64 roomId,
                                                     const FlatSet<qint64> &enabledUserIds)
    : NetworkMessage(NetworkMessageType::RemoteControlEnabledEvent, false)
    , m_allowerUserId(allowerUserId)
    , m_roomId(roomId)
    , m_enabledUserIds(enabledUserIds)
{
}

RemoteControlEnabledEvent RemoteControlEnabledEvent::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint64 allowerUserId = reader.readInt64();
    const qint64 roomId = reader.readInt64();
    // Unlike PresenceStatusesRequest, the read has no hasNext guard, so the list is required: [3,
    // 9] fails here and gives the null event.
    const FlatSet<qint64> enabledUserIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    if (reader.hasError()) {
        // noquote prints the reader's text without quotes; the argument list itself is not logged.
        qCritical().noquote() << reader.errorText();
        return RemoteControlEnabledEvent();
    }
    return RemoteControlEnabledEvent(allowerUserId, roomId, enabledUserIds);
}

ArgList RemoteControlEnabledEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_allowerUserId);
    args.appendInt64(m_roomId);
    // Always appended, so an empty set, which means control has ended, still travels as an empty
    // list that fromArgs requires.
    client_server_protocol_impl::IdSetArgs::append(&args, m_enabledUserIds);
    return args;
}

QString RemoteControlEnabledEvent::toString() const
{
    // A builder started from the type name instead of the base's debugStringBuilder, with the null
    // flag added by hand on the next line.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("m_allowerUserId"), QString::number(m_allowerUserId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_enabledUserIds"),
                client_server_protocol_impl::BracketedIdList::text(m_enabledUserIds.values()));
    return builder.toString();
}

} // namespace client_server_protocol
