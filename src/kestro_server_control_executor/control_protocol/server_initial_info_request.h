#pragma once

#include "kestro_server_control_executor/control_protocol/request.h"

namespace kestro_server_control_protocol {

// The control server asks who this server is. Arguments: request id (Int32).
class ServerInitialInfoRequest : public Request
{
public:
    // The null request.
    ServerInitialInfoRequest();
    explicit ServerInitialInfoRequest(qint32 requestId);

    // The null request after a "Wrong args:" critical line when the list does not fit.
    static ServerInitialInfoRequest fromArgs(const ArgList &args);

    ArgList toArgs() const override;
    // "ServerInitialInfoRequest[m_requestId=<id>]".
    QString toString() const override;
};

} // namespace kestro_server_control_protocol
