#include "http_request_processor/impl/handlers/gated_http_reply.h"

#include "http_request_processor/impl/json_response.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/request_handler.h"
#include "tcp_connection/commit_gate.h"
#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_response.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>

namespace http_request_processor_impl {

// Sends the reply at once when the server has no commit gate or the gate is open. Otherwise it
// queues the reply on the gate with two callbacks: one writes the reply, the other writes a 500 in
// its place.
void writeGatedHttpReply(KestroServer *server, HttpRequestContext *context,
                         std::function<void(HttpResponse *response)> write)
{
    if (!context) {
        return;
    }
    CommitGate *commitGate = server ? server->commitGate() : nullptr;
    if (!commitGate || commitGate->isOpen()) {
        write(context->response());
        return;
    }
    // The gate may call back after the request is gone; the guard turns both callbacks into no-ops
    // in that case.
    const QPointer<HttpRequestContext> guarded(context);
    commitGate->pass(
        context,
        [guarded, write] {
            if (guarded) {
                write(guarded->response());
            }
        },
        [guarded] {
            if (guarded) {
                qWarning() << "Answering a web request with an error: the writes it reported were lost";
                JsonResponse::internalServerError(RequestHandler::storageFailureText()).writeTo(guarded->response());
            }
        });
}

} // namespace http_request_processor_impl
