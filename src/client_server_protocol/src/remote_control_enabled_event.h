#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// The complete list of users who may now control a publisher's shared screen
// in a room; empty when the receiving user's control has ended.
//
// Arguments: Int64 allower (publisher) user id, -1 when the granting session
// is gone; Int64 room id; Int64List user ids (ascending).
class RemoteControlEnabledEvent : public NetworkMessage
{
public:
    // The null event: allower and room -1, no users.
    RemoteControlEnabledEvent();
    RemoteControlEnabledEvent(qint64 allowerUserId, qint64 roomId, const FlatSet<qint64> &enabledUserIds);

    qint64 allowerUserId() const { return m_allowerUserId; }
    qint64 roomId() const { return m_roomId; }
    const FlatSet<qint64> &enabledUserIds() const { return m_enabledUserIds; }

    // Read in sequence; the ids are sorted and rid of repeats. A failed read
    // logs the reader's error text alone at critical level (no argument list)
    // and gives the null event. Further arguments are ignored.
    static RemoteControlEnabledEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Always names the null flag; the ids in square brackets.
    QString toString() const override;

private:
    qint64 m_allowerUserId;
    qint64 m_roomId;
    FlatSet<qint64> m_enabledUserIds;
};

} // namespace client_server_protocol
