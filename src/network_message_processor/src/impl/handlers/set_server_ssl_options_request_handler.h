#pragma once

#include "client_server_protocol/src/set_server_ssl_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the TLS options. A request for the administrator's certificate is
// stored only when its certificate and private key read (with the pass phrase
// of the request when it asks to change it, else the stored one) and the key
// belongs to the certificate; the certificate manager then switches the
// listener before the answer leaves. Refused on a cloud server.
class SetServerSslOptionsRequestHandler : public TypedRequestHandler<client_server_protocol::SetServerSslOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
