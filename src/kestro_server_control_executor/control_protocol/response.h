#pragma once

#include "kestro_server_control_executor/control_protocol/network_message.h"

namespace kestro_server_control_protocol {

// The answer to a request, carrying that request's id. Unlike the client
// protocol it has no error record.
class Response : public NetworkMessage
{
public:
    qint32 requestId() const { return m_requestId; }

protected:
    // The null response of the type.
    explicit Response(NetworkMessageType type);
    Response(NetworkMessageType type, qint32 requestId);

private:
    qint32 m_requestId;
};

} // namespace kestro_server_control_protocol
