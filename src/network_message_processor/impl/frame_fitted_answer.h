#pragma once

#include <QtCore/QtGlobal>

#include <functional>

class RequestHandler;

namespace client_server_protocol {
class NetworkMessage;
class Response;
} // namespace client_server_protocol

namespace network_message_processor_impl {

// Cuts a list answer so that it travels in one frame: the answer holds as
// many of its entries as fit, counted from the end the client paged from, so
// that the client can ask on from the last entry it got and reach them all.
// The fit is measured on the form that travels: compressed when the client
// takes compressed messages, plain otherwise. A compressed size is computed
// only when the plain form does not fit, and the measured answer keeps its
// encoded bytes, so the connection does not encode it again.
//
// Main thread (handlers); stateless.
class FrameFittedAnswer
{
public:
    FrameFittedAnswer() = delete;

    // Builds the answer with the given number of entries (0 to entryCount),
    // taken from the kept end; ownership passes to the caller.
    using Build = std::function<client_server_protocol::Response *(qsizetype count)>;

    // The answer with the most entries that fits, never null: build(entryCount)
    // when it fits, else the largest fitting count found (at least the empty
    // answer). When entries are left out, logs at info level how many.
    static client_server_protocol::Response *build(qsizetype entryCount, const Build &build, bool compressed);

    // The same for the handler's answer, measured in the form its connection
    // sends; an answer to a request made in process (no connection, as the
    // web API's) never travels as a frame and is built whole.
    static client_server_protocol::Response *build(const RequestHandler &handler, qsizetype entryCount,
                                                   const Build &build);

    // Whether the message's byte form, compressed or plain, fits one frame.
    static bool fits(const client_server_protocol::NetworkMessage &message, bool compressed);
};

} // namespace network_message_processor_impl
