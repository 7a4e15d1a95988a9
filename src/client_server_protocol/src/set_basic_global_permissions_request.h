#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/permissions/global_permissions.h"

namespace client_server_protocol {

// An administrator replaces the basic global permissions layer; a state sent
// as Inherited is not set in the layer. Also reads the older form of the layer
// (two Bools).
//
// Arguments: Int32 request id, ByteArray the layer (GlobalPermissions byte form).
class SetBasicGlobalPermissionsRequest : public Request
{
public:
    // The null request: every state Inherited.
    SetBasicGlobalPermissionsRequest();
    SetBasicGlobalPermissionsRequest(qint32 requestId, const GlobalPermissions &basicGlobalPermissions);

    const GlobalPermissions &basicGlobalPermissions() const { return m_basicGlobalPermissions; }

    // By index. A missing or mistyped argument, or layer bytes that are no
    // GlobalPermissions, log "Wrong args:" at critical level and give the null
    // request: no partial layer is accepted. States missing from the layer
    // read as Inherited.
    static SetBasicGlobalPermissionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The layer, without the request id.
    QString toString() const override;

private:
    GlobalPermissions m_basicGlobalPermissions;
};

class SetBasicGlobalPermissionsResponse
    : public FieldlessResponse<SetBasicGlobalPermissionsResponse, NetworkMessageType::SetBasicGlobalPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
