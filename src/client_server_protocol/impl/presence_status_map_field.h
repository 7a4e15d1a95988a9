/*
 * Carries a map of user id to presence status as one message field. The wire element is a
 * ByteArray taken as is, and fromWire turns it into the map through NetworkMessageUtil's presence
 * records.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QLatin1String>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_field_text.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "persistent_data_entities/presence/presence_status.h"

namespace client_server_protocol_impl::message_field {

// Users' presence statuses as one ByteArray of records. The decoder never
// refuses bytes (a partial record is ignored), so the message always reads.
struct PresenceStatusMap : Plain<QMap<qint64, PresenceStatus>>
{
    using Wire = QByteArray;
    // An empty map stands for the field's null value.
    static QMap<qint64, PresenceStatus> null() { return QMap<qint64, PresenceStatus>(); }
    static QMap<qint64, PresenceStatus> fromWire(const QByteArray &records)
    {
        // The decoder's result is dropped because it only ever returns true; on short input the
        // map holds just the whole records.
        QMap<qint64, PresenceStatus> presenceStatuses;
        (void)NetworkMessageUtil::fromByteArray(records, &presenceStatuses);
        return presenceStatuses;
    }
    static bool read(const ArgList &args, qsizetype index, QByteArray *value) { return args.getByteArray(index, value); }
    // Writes the map as 9-byte presence records in ascending user id order.
    static void write(ArgList *args, const QMap<qint64, PresenceStatus> &value)
    {
        args->appendByteArray(NetworkMessageUtil::toByteArray(value));
    }
    static void addText(DebugStringBuilder *builder, const char *member, const QMap<qint64, PresenceStatus> &value)
    {
        builder->add(QLatin1String(member), MessageFieldText::presenceStatuses(value));
    }
};

} // namespace client_server_protocol_impl::message_field
