#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/presence/presence_status.h"

namespace client_server_protocol {

// The final presence status of each user asked for whom the requester may see.
// No ResponseError travels.
//
// Arguments: Int32 request id, ByteArray presence records (9 bytes per user:
// Int64 little-endian user id, status byte), ascending user id.
class PresenceStatusesResponse : public Response
{
public:
    // The null response: no statuses.
    PresenceStatusesResponse();
    PresenceStatusesResponse(qint32 requestId, const QMap<qint64, PresenceStatus> &presenceStatuses);

    const QMap<qint64, PresenceStatus> &presenceStatuses() const { return m_presenceStatuses; }

    // Both by index; otherwise "Wrong args:" at critical level and the null
    // response. The records never fail: a short tail is ignored, an unknown
    // status reads as Undefined, a repeated user keeps the later status.
    static PresenceStatusesResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QMap<qint64, PresenceStatus> m_presenceStatuses;
};

} // namespace client_server_protocol
