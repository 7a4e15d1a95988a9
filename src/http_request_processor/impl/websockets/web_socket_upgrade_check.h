#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace http_request_processor_impl {

// Judges an upgrade request to the event stream before the WebSocket library
// sees it, since the library leaves some bad ones unanswered and takes others.
// The head is read as any HTTP request head.
class WebSocketUpgradeCheck
{
public:
    // The version of the protocol the stream speaks.
    static constexpr const char *kVersion = "13";

    // 0 for an HTTP/1.1 GET with one Host, "Upgrade: websocket",
    // "Connection: Upgrade", one Sec-WebSocket-Key of 16 bytes in base64 and
    // Sec-WebSocket-Version 13; 426 for another version named; the status of the
    // HTTP head reader for a head it refuses; 400 for anything else. head holds
    // the request's bytes up to and including its empty line.
    static int refusalStatus(const QByteArray &head);

    // The whole answer to a refused upgrade request: the status, a 426 naming
    // the version, and "Connection: close"; with an error text, the body is
    // the web API's JSON error form carrying it.
    static QByteArray refusal(int status, const QString &errorText = QString());
};

} // namespace http_request_processor_impl
