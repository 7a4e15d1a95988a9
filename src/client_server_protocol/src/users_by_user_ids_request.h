#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// Asks for the users of the given ids. Answered by UsersByUserIdsResponse.
//
// Arguments: Int32 request id, Int64List user ids (written ascending).
class UsersByUserIdsRequest : public Request
{
public:
    // The null request: no ids.
    UsersByUserIdsRequest();
    UsersByUserIdsRequest(qint32 requestId, const FlatSet<qint64> &userIds);

    const FlatSet<qint64> &userIds() const { return m_userIds; }

    // Read in sequence; the ids are sorted and rid of repeats. A failed read
    // logs "Wrong args:" at critical level and gives the null request.
    static UsersByUserIdsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    FlatSet<qint64> m_userIds;
};

} // namespace client_server_protocol
