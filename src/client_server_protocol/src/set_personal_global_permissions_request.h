#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/permissions/global_permissions.h"

namespace client_server_protocol {

// Replaces the personal global permissions layer of one user. Answered by
// SetPersonalGlobalPermissionsResponse, also when refused. Also reads the
// older form of the layer (two Bools).
//
// Arguments: Int32 request id, Int64 user id, ByteArray the layer
// (GlobalPermissions byte form).
class SetPersonalGlobalPermissionsRequest : public Request
{
public:
    // The null request: user 0, every state Inherited.
    SetPersonalGlobalPermissionsRequest();
    SetPersonalGlobalPermissionsRequest(qint32 requestId, qint64 userId,
                                        const GlobalPermissions &personalGlobalPermissions);

    qint64 userId() const { return m_userId; }
    const GlobalPermissions &personalGlobalPermissions() const { return m_personalGlobalPermissions; }

    // In sequence; states missing from the layer read as Inherited. A failed
    // read, or layer bytes that are no GlobalPermissions (after the layer's
    // own log), log "Wrong args:" at critical level and give the null request:
    // no partial layer is accepted.
    static SetPersonalGlobalPermissionsRequest fromArgs(const ArgList &args);
    // The layer with every key.
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_userId;
    GlobalPermissions m_personalGlobalPermissions;
};

class SetPersonalGlobalPermissionsResponse
    : public FieldlessResponse<SetPersonalGlobalPermissionsResponse,
                               NetworkMessageType::SetPersonalGlobalPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
