#pragma once

#include <QtCore/QString>

class Engine;

namespace client_server_protocol {
class Request;
} // namespace client_server_protocol

namespace http_request_processor_impl {

// Why a web request's target does not exist: the not-found text of the first
// room, message, attachment or user the request names that is not stored, or
// an empty text when all exist (or the request names none). The permission
// check refuses a request on a missing entity just as one the user may not
// touch; this tells the two apart. Reads only.
QString missingRequestTarget(const client_server_protocol::Request &request, Engine *engine);

} // namespace http_request_processor_impl
