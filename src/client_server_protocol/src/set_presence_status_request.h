#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/presence/presence_status.h"

namespace client_server_protocol {

// Sets the presence status that the user chose.
//
// Arguments: Int32 request id, Int8 presence status.
class SetPresenceStatusRequest : public Request
{
public:
    // The null request, Undefined.
    SetPresenceStatusRequest();
    SetPresenceStatusRequest(qint32 requestId, PresenceStatus presenceStatus);

    PresenceStatus presenceStatus() const { return m_presenceStatus; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. A byte that is no status reads as Undefined
    // (with the enumeration's own log) and the request is still accepted.
    static SetPresenceStatusRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    PresenceStatus m_presenceStatus;
};

class SetPresenceStatusResponse
    : public FieldlessResponse<SetPresenceStatusResponse, NetworkMessageType::SetPresenceStatusResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
