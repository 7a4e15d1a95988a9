#pragma once

#include <functional>

class HttpRequestContext;
class HttpResponse;
class KestroServer;

namespace http_request_processor_impl {

// Writes a reply that is no JSON (a file, image bytes) through the server's
// commit gate, like every other reply: it leaves only once the writes of this
// turn are committed, and a client whose reported writes were lost gets a 500
// instead. Nothing is written when the context is gone by then.
void writeGatedHttpReply(KestroServer *server, HttpRequestContext *context,
                         std::function<void(HttpResponse *response)> write);

} // namespace http_request_processor_impl
