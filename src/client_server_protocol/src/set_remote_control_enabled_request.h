#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// The publisher names every user who may control its shared screen in a room;
// the list replaces the previous one, an empty one ends the grant. Answered
// by SetRemoteControlEnabledResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64List user ids (written
// ascending).
class SetRemoteControlEnabledRequest : public Request
{
public:
    // The null request: id 0, room -1, no users.
    SetRemoteControlEnabledRequest();
    SetRemoteControlEnabledRequest(qint32 requestId, qint64 roomId, const FlatSet<qint64> &enabledUserIds);

    qint64 roomId() const { return m_roomId; }
    const FlatSet<qint64> &enabledUserIds() const { return m_enabledUserIds; }

    // Read in sequence; the ids are sorted and rid of repeats. A failed read
    // logs "Wrong args:" at critical level and gives the null request. Further
    // arguments are ignored.
    static SetRemoteControlEnabledRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Always names the null flag; the ids in square brackets:
    // "SetRemoteControlEnabledRequest[isNull()=false, requestId()=1, m_roomId=4, m_enabledUserIds=[3,5,7]]".
    QString toString() const override;

private:
    qint64 m_roomId;
    FlatSet<qint64> m_enabledUserIds;
};

class SetRemoteControlEnabledResponse
    : public FieldlessResponse<SetRemoteControlEnabledResponse, NetworkMessageType::SetRemoteControlEnabledResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
