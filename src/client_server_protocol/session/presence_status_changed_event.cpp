/*
 * Defines how the presence event is read and written from its field list, but builds its text by
 * hand so the status map goes through the shared presence formatter.
 */
#include "client_server_protocol/session/presence_status_changed_event.h"

#include "client_server_protocol/impl/message_field_text.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

QString PresenceStatusChangedEvent::toString() const
{
    // The null check comes first, so an event that was never read never formats its map.
    if (isNull())
        return type().name() + QStringLiteral("[Null]");
    return type().name() + QStringLiteral("[m_presenceStatuses=")
        + client_server_protocol_impl::MessageFieldText::presenceStatuses(m_presenceStatuses) + QLatin1Char(']');
}

CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(PresenceStatusChangedEvent, Event,
                                        CLIENT_SERVER_PROTOCOL_PRESENCE_STATUS_CHANGED_EVENT_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(PresenceStatusChangedEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_PRESENCE_STATUS_CHANGED_EVENT_FIELDS)

} // namespace client_server_protocol
