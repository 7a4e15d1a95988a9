/*
 * Converts the presence-change event between its status map and a single byte-array argument. The
 * record coding goes through NetworkMessageUtil in both directions, and the null flag given to
 * NetworkMessage keeps the default event apart from one built from a map.
 */
#include "client_server_protocol/src/presence_status_changed_event.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "client_server_protocol/src/impl/network_message_util.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

PresenceStatusChangedEvent::PresenceStatusChangedEvent()
    : NetworkMessage(NetworkMessageType::PresenceStatusChangedEvent, true)
{
}

PresenceStatusChangedEvent::PresenceStatusChangedEvent(const QMap<qint64, PresenceStatus> &presenceStatuses)
    : NetworkMessage(NetworkMessageType::PresenceStatusChangedEvent, false)
    , m_presenceStatuses(presenceStatuses)
{
}

PresenceStatusChangedEvent PresenceStatusChangedEvent::fromArgs(const ArgList &args)
{
    QByteArray records;
    if (!args.getByteArray(0, &records)) {
        qCritical() << "Wrong args:" << args.toString();
        return PresenceStatusChangedEvent();
    }
    QMap<qint64, PresenceStatus> presenceStatuses;
    // The decode result is not checked, so an empty or short byte array still gives a non-null
    // event, holding whatever records decoded, possibly none.
    client_server_protocol_impl::NetworkMessageUtil::fromByteArray(records, &presenceStatuses);
    return PresenceStatusChangedEvent(presenceStatuses);
}

ArgList PresenceStatusChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_presenceStatuses));
    return args;
}

QString PresenceStatusChangedEvent::toString() const
{
    // A null event prints no map, so an empty map that is not null still prints its empty field.
    if (isNull())
        return type().name() + QStringLiteral("[Null]");
    return type().name() + QStringLiteral("[m_presenceStatuses=")
        + client_server_protocol_impl::MessageFieldText::presenceStatuses(m_presenceStatuses) + QLatin1Char(']');
}

} // namespace client_server_protocol
