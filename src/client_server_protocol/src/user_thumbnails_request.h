#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// Asks for the thumbnails of the given users. Answered by
// UserThumbnailsResponse. The web API builds one too, for a single user.
//
// Arguments: Int32 request id, Int64List user ids (written ascending).
class UserThumbnailsRequest : public Request
{
public:
    // The null request: no ids.
    UserThumbnailsRequest();
    UserThumbnailsRequest(qint32 requestId, const FlatSet<qint64> &userIds);

    const FlatSet<qint64> &userIds() const { return m_userIds; }

    // Read in sequence; the ids are sorted and rid of repeats, and an empty
    // list is a valid request. A failed read logs "Wrong args:" at critical
    // level and gives the null request.
    static UserThumbnailsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The number of ids, neither the ids nor the request id.
    QString toString() const override;

private:
    FlatSet<qint64> m_userIds;
};

} // namespace client_server_protocol
