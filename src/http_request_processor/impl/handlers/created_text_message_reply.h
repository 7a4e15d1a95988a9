#pragma once

#include "http_request_processor/impl/json_response.h"

#include <QtCore/QtGlobal>

class Engine;

namespace client_server_protocol {
class Response;
} // namespace client_server_protocol

namespace http_request_processor_impl {

// The outcome of a CreateTextMessageRequest that answered without an error:
// 200 when the message of the response's id is stored; else 400, since the
// engine refused it (it logs its rule alone and still uses up the id), with
// the reason where the web request can tell it (a parent that is itself a
// comment). A response of another type is 500 "CreateTextMessageResponse is
// null".
JsonResponse createdTextMessageReply(const client_server_protocol::Response &response, qint64 parentTextMessageId,
                                     Engine *engine);

} // namespace http_request_processor_impl
