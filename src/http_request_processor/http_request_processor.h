#pragma once

#include <QtCore/QObject>

class QTcpSocket;

// The web front of the client port: takes every connection whose first bytes
// name an HTTP method, serves the static web files and the JSON web API on it,
// and hands event-stream connections to the WebSocket side. Main thread only.
class HttpRequestProcessor : public QObject
{
    Q_OBJECT

public:
    explicit HttpRequestProcessor(QObject *parent);

public slots:
    // Takes the socket over; it may already hold unread bytes.
    virtual void handleIncomingConnection(QTcpSocket *socket) = 0;
};
