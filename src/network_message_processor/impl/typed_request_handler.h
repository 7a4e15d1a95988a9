#pragma once

#include "client_server_protocol/core/request.h"
#include "network_message_processor/request_handler.h"

namespace network_message_processor_impl {

// The shared shape of a concrete handler: a copy of its own request class.
// The factories pick the class by the request's type id alone, so the request
// given to the constructor is of RequestClass.
template<typename RequestClass>
class TypedRequestHandler : public RequestHandler
{
public:
    explicit TypedRequestHandler(const client_server_protocol::Request &request)
        : m_request(static_cast<const RequestClass &>(request))
    {
    }

    const client_server_protocol::Request &request() const override { return m_request; }

protected:
    const RequestClass m_request;
};

} // namespace network_message_processor_impl
