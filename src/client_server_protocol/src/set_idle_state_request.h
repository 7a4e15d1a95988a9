#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Tells whether the user is idle at the requesting client.
//
// Arguments: Int32 request id, Bool idle.
class SetIdleStateRequest : public Request
{
public:
    // The null request, not idle.
    SetIdleStateRequest();
    SetIdleStateRequest(qint32 requestId, bool isIdleState);

    bool isIdleState() const { return m_isIdleState; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Further arguments are ignored.
    static SetIdleStateRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    bool m_isIdleState;
};

class SetIdleStateResponse : public FieldlessResponse<SetIdleStateResponse, NetworkMessageType::SetIdleStateResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
