#pragma once

#include <QtCore/QString>
#include <QtWebSockets/QWebSocketProtocol>

class QWebSocket;

namespace http_request_processor_impl {

// Starts the closing handshake with the code and reason. A peer that does not
// answer within kWebSocketCloseTimeoutMs is cut off, so the socket always
// ends up disconnected.
constexpr int kWebSocketCloseTimeoutMs = 5000;
void closeWebSocket(QWebSocket *socket, QWebSocketProtocol::CloseCode closeCode, const QString &reason);

// closeWebSocket, and the socket is deleted once it is disconnected.
void closeAndReleaseWebSocket(QWebSocket *socket, QWebSocketProtocol::CloseCode closeCode, const QString &reason);

} // namespace http_request_processor_impl
