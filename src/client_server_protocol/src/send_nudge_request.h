#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// Nudges the named users who are members of a room: each of their sessions
// gets NudgeEvent. Answered by SendNudgeResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64List user ids (written
// ascending).
class SendNudgeRequest : public Request
{
public:
    // The null request: id 0, room 0, no users.
    SendNudgeRequest();
    SendNudgeRequest(qint32 requestId, qint64 roomId, const FlatSet<qint64> &userIds);

    qint64 roomId() const { return m_roomId; }
    const FlatSet<qint64> &userIds() const { return m_userIds; }

    // Read in sequence; the ids are sorted and rid of repeats, and an empty
    // list is valid. A failed read logs "Wrong args:" at critical level and
    // gives the null request. Further arguments are ignored.
    static SendNudgeRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    FlatSet<qint64> m_userIds;
};

class SendNudgeResponse : public FieldlessResponse<SendNudgeResponse, NetworkMessageType::SendNudgeResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
