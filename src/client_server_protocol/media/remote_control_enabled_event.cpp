/*
 * Reads and writes RemoteControlEnabledEvent. Reading is written by hand with an ArgReader, so the
 * id list goes through IdSetArgs; writing and the text form come from the shared field-list
 * macros.
 */
#include "client_server_protocol/media/remote_control_enabled_event.h"

#include "client_server_protocol/impl/id_set_args.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Each read advances the reader, so the order of the three reads must match the argument order:
// allower, room, id list.
RemoteControlEnabledEvent RemoteControlEnabledEvent::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint64 allowerUserId = reader.readInt64();
    const qint64 roomId = reader.readInt64();
    const FlatSet<qint64> enabledUserIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    // A single check after all three reads catches a failure in any of them, so no partially read
    // event is returned.
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return RemoteControlEnabledEvent();
    }
    return RemoteControlEnabledEvent(allowerUserId, roomId, enabledUserIds);
}

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(RemoteControlEnabledEvent, EventWithIsNullLabel,
                                      CLIENT_SERVER_PROTOCOL_REMOTE_CONTROL_ENABLED_EVENT_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(RemoteControlEnabledEvent, EventWithIsNullLabel,
                                        CLIENT_SERVER_PROTOCOL_REMOTE_CONTROL_ENABLED_EVENT_FIELDS)

} // namespace client_server_protocol
