#pragma once

#include "kestro_server_control_executor/control_protocol/network_message.h"

namespace kestro_server_control_protocol {

// A message that expects a response carrying the same request id.
class Request : public NetworkMessage
{
public:
    qint32 requestId() const { return m_requestId; }

    // One counter for the process: returns 1 first, then 2, 3, ... Any thread.
    static qint32 nextRequestId();

protected:
    // The null request of the type.
    explicit Request(NetworkMessageType type);
    Request(NetworkMessageType type, qint32 requestId);

private:
    qint32 m_requestId;
};

} // namespace kestro_server_control_protocol
