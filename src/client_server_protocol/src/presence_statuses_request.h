#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// Asks for the presence status of users. Answered by PresenceStatusesResponse.
//
// Arguments: Int32 request id, Int64List user ids (optional on reading).
class PresenceStatusesRequest : public Request
{
public:
    // The null request: id 0, no users.
    PresenceStatusesRequest();
    PresenceStatusesRequest(qint32 requestId, const FlatSet<qint64> &userIds);

    // Ascending, without repeats; empty asks for every user the requester may see.
    const FlatSet<qint64> &userIds() const { return m_userIds; }

    // In sequence: the request id, then the ids when the list goes on. A missing
    // or mistyped request id, or a second element that is no Int64List, logs
    // "Wrong args:" at critical level and gives the null request.
    static PresenceStatusesRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    FlatSet<qint64> m_userIds;
};

} // namespace client_server_protocol
