/*
 * Handles an event with no arguments: fromArgs always gives a non-null event whatever it is
 * passed, toArgs gives an empty list, and toString shows only the null flag.
 */
#include "client_server_protocol/synchronisation/data_sync_required_event.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The flag goes straight to NetworkMessage; the header's default is true.
DataSyncRequiredEvent::DataSyncRequiredEvent(bool isNull)
    : NetworkMessage(NetworkMessageType::DataSyncRequiredEvent, isNull)
{
}

DataSyncRequiredEvent DataSyncRequiredEvent::fromArgs(const ArgList &args)
{
    Q_UNUSED(args);
    return DataSyncRequiredEvent(false);
}

ArgList DataSyncRequiredEvent::toArgs() const
{
    return ArgList();
}

QString DataSyncRequiredEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    return builder.toString();
}

} // namespace client_server_protocol
