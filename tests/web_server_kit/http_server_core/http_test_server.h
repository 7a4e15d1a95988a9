/*
 * Test fixtures for the kit. TestServer listens on loopback, hands each accepted socket to
 * HttpServer::handleIncomingConnection, and records every request context and head that the server
 * signals. RawClient writes raw bytes and cuts responses out of what it reads. Unread bytes stay
 * in one buffer across calls, so responses sent back to back on one connection are split by
 * Content-Length, and a read for a HEAD reply has to say so. Every wait spins the event loop for
 * up to kWaitMs, and TestServer's destructor aborts and deletes the server sides, then flushes the
 * deletions they posted.
 */
#pragma once

// A loopback listener whose accepted sockets go to HttpServer::handleIncomingConnection,
// as the web front hands them over, and a raw client that reads responses.

#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace http_test {

// Upper bound in milliseconds for every wait here; a wait that hits it returns false.
constexpr int kWaitMs = 30000;

// A listener that can make its accepted sockets of a subclass.
class TestListener : public QTcpServer
{
public:
    // When set, it is called for each accepted connection to make the socket; otherwise a plain
    // QTcpSocket is made.
    std::function<QTcpSocket *()> makeSocket;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = makeSocket ? makeSocket() : new QTcpSocket();
        socket->setSocketDescriptor(descriptor);
        // Queues the socket so that nextPendingConnection hands it out, as a QTcpServer override
        // has to.
        addPendingConnection(socket);
    }
};

class TestServer
{
public:
    using Handler = std::function<void(HttpRequestContext *)>;

    explicit TestServer(Handler handler = {})
        : m_server(new HttpServer(nullptr))
        , m_handler(std::move(handler))
    {
        QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
            // Drains every pending socket, since one newConnection signal may stand for several
            // connections.
            while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
                ++m_connections;
                // Held by QPointer, so a socket the kit deletes turns null here.
                m_sockets.append(socket);
                m_server->handleIncomingConnection(socket);
            }
        });
        QObject::connect(m_server.get(), &HttpServer::httpRequest, m_server.get(), [this](HttpRequestContext *context) {
            // Appended before the handler runs, so a handler that counts contexts includes its
            // own.
            m_contexts.append(context);
            if (m_handler)
                m_handler(context);
        });
        QObject::connect(m_server.get(), &HttpServer::httpRequestHead, m_server.get(),
                         [this](HttpRequestContext *context) {
                             ++m_heads;
                             if (m_headHandler)
                                 m_headHandler(context);
                         });
        // Port 0 lets the system pick a free port, which port() then reports.
        m_listener.listen(QHostAddress::LocalHost, 0);
    }

    // Ends the server side of every connection and lets the kit release what it holds.
    ~TestServer()
    {
        // Every surviving server side is aborted first, and releasePosted then delivers what the
        // aborts posted.
        for (const QPointer<QTcpSocket> &socket : m_sockets) {
            if (socket)
                socket->abort();
        }
        releasePosted();
        // Sockets already deleted by the kit are null, and deleting null does nothing; the rest
        // are deleted here, and a second pass releases what that posted.
        for (const QPointer<QTcpSocket> &socket : m_sockets)
            delete socket.data();
        releasePosted();
    }

    // Delivers what the aborts posted and runs the deletions they asked for.
    static void releasePosted()
    {
        QCoreApplication::processEvents();
        // Outside an event loop, processEvents does not run deleteLater requests, so they are sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Sees each request's head before its body is read.
    void setHeadHandler(Handler handler) { m_headHandler = std::move(handler); }
    void setSocketFactory(std::function<QTcpSocket *()> factory) { m_listener.makeSocket = std::move(factory); }
    quint16 port() const { return m_listener.serverPort(); }
    HttpServer *server() const { return m_server.get(); }
    const QList<QPointer<HttpRequestContext>> &contexts() const { return m_contexts; }
    int connections() const { return m_connections; }
    // Server sides not closed yet.
    int openSockets() const
    {
        int count = 0;
        for (const QPointer<QTcpSocket> &socket : m_sockets)
            count += socket && socket->state() != QAbstractSocket::UnconnectedState ? 1 : 0;
        return count;
    }
    int heads() const { return m_heads; }
    bool waitForRequests(int count) const
    {
        // qWaitFor spins the event loop until the count is reached, and returns false after
        // kWaitMs.
        return QTest::qWaitFor([&] { return m_contexts.size() >= count; }, kWaitMs);
    }

private:
    TestListener m_listener;
    std::unique_ptr<HttpServer> m_server;
    Handler m_handler;
    Handler m_headHandler;
    int m_heads = 0;
    QList<QPointer<HttpRequestContext>> m_contexts;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_connections = 0;
};

// One response as it came over the wire.
struct RawResponse
{
    QByteArray head;
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        // Case-insensitive, and the first match wins. A missing header gives an empty array, so
        // hasHeader tells it apart from a present but empty one.
        for (const auto &header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return header.second;
        }
        return QByteArray();
    }
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
};

class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        // Records whether the connection came up within kWaitMs, for isConnected.
        m_connected = m_socket.waitForConnected(kWaitMs);
    }

    bool isConnected() const { return m_connected; }
    QTcpSocket *socket() { return &m_socket; }

    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        // flush writes the bytes out now rather than on a later event-loop turn.
        m_socket.flush();
    }

    // Sends one byte per event-loop turn.
    void sendSlowly(const QByteArray &bytes)
    {
        for (char byte : bytes) {
            m_socket.write(&byte, 1);
            m_socket.flush();
            // qWait(1) runs the event loop, so the server can read between bytes.
            QTest::qWait(1);
        }
    }

    // Reads one response; a response to a Head request has no body bytes.
    bool readResponse(RawResponse *response, bool headOnly = false)
    {
        const bool ok = QTest::qWaitFor(
            [&] {
                m_buffer += m_socket.readAll();
                // Stops when a response is complete or when the server has closed the connection.
                return tryTakeResponse(response, headOnly) || m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            kWaitMs);
        // tryTakeResponse fills response only on success, so a nonzero status means a response was
        // parsed; every caller here passes a fresh RawResponse.
        if (response->status != 0)
            return true;
        // One last read and parse catches bytes that arrived together with the close.
        m_buffer += m_socket.readAll();
        return ok && tryTakeResponse(response, headOnly);
    }

    // Waits until the server closes the connection; returns every byte received.
    bool waitForClose(QByteArray *received = nullptr)
    {
        const bool closed = QTest::qWaitFor(
            [&] {
                m_buffer += m_socket.readAll();
                return m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            kWaitMs);
        m_buffer += m_socket.readAll();
        // received gets the whole buffer, including bytes left over from earlier reads, not only
        // those that came during this call.
        if (received)
            *received = m_buffer;
        return closed;
    }

    // True when the connection is still open after the wait.
    bool staysOpen(int ms)
    {
        QTest::qWait(ms);
        m_buffer += m_socket.readAll();
        return m_socket.state() == QAbstractSocket::ConnectedState;
    }

    QByteArray &buffer() { return m_buffer; }

private:
    bool tryTakeResponse(RawResponse *response, bool headOnly)
    {
        // Nothing is taken until the blank line ending the head has arrived.
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        RawResponse parsed;
        parsed.head = m_buffer.left(headEnd + 4);
        // Splitting on LF and then trimming drops each CR.
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        const QList<QByteArray> statusParts = lines.first().trimmed().split(' ');
        // The status is the second word of the status line, or -1 if there is none; "HTTP/1.1 200
        // OK" gives 200.
        parsed.status = statusParts.size() > 1 ? statusParts.at(1).toInt() : -1;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            parsed.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        // A missing Content-Length parses as 0, and a HEAD reply is also taken as 0, so in both
        // cases no body bytes are taken.
        const qint64 length = headOnly ? 0 : parsed.header("Content-Length").toLongLong();
        // Example: "HTTP/1.1 200 OK", CRLF, "Content-Length: 2", then CRLF CRLF and "{}" puts
        // headEnd at 34, so 34 + 4 + 2 = 40 bytes must be buffered; with fewer, the buffer is left
        // as it is.
        if (m_buffer.size() < headEnd + 4 + length)
            return false;
        parsed.body = m_buffer.mid(headEnd + 4, length);
        // Only the consumed bytes are removed; anything after them stays for the next response.
        m_buffer.remove(0, headEnd + 4 + length);
        *response = parsed;
        return true;
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
    bool m_connected = false;
};

} // namespace http_test
