#pragma once

#include <QtCore/QString>
#include <QtWebSockets/QWebSocketProtocol>

class QWebSocket;

namespace http_request_processor_impl {

// Starts the closing handshake with the code and reason. A peer that does not
// complete it within timeoutMs is cut off, so the socket always ends up
// disconnected, even when the close frame waits behind bytes the peer never
// reads.
void closeWebSocket(QWebSocket *socket, QWebSocketProtocol::CloseCode closeCode, const QString &reason, int timeoutMs);

// closeWebSocket, and the socket is deleted once it is disconnected.
void closeAndReleaseWebSocket(QWebSocket *socket, QWebSocketProtocol::CloseCode closeCode, const QString &reason,
                              int timeoutMs);

} // namespace http_request_processor_impl
