#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"
#include "persistent_data_entities/src/presence/presence_status.h"

namespace client_server_protocol {

// A user's final presence status changed; the server sends one entry, that
// user and the new status.
//
// Argument: ByteArray presence records, as in PresenceStatusesResponse.
class PresenceStatusChangedEvent : public NetworkMessage
{
public:
    // The null event: no statuses.
    PresenceStatusChangedEvent();
    explicit PresenceStatusChangedEvent(const QMap<qint64, PresenceStatus> &presenceStatuses);

    const QMap<qint64, PresenceStatus> &presenceStatuses() const { return m_presenceStatuses; }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null event. The records never fail.
    static PresenceStatusChangedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // "PresenceStatusChangedEvent[m_presenceStatuses={7:Away}]", or
    // "PresenceStatusChangedEvent[Null]".
    QString toString() const override;

private:
    QMap<qint64, PresenceStatus> m_presenceStatuses;
};

} // namespace client_server_protocol
