#pragma once

#include "web_server_kit/http_server_core/src/http_content_read_result.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <memory>

class HttpRequest;
class QIODevice;

namespace http_server_core_impl {

class HttpContentAbstractReader;
class HttpContentAbstractBodyReader;
struct HttpRequestData;

// Turns the bytes arriving on one connection into requests, one after another:
// request line, header block, body. Each complete request is emitted as soon as
// its last byte is in, without waiting for earlier responses. Malformed or
// over-limit input, and a request head not complete 30 s after its first byte,
// discard what the device holds and end in error(); the owner closes the
// connection. Main thread only.
class HttpRequestStreamReader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxDefinedSizeBody = 209715200;
    static constexpr int kRequestHeadTimeoutMs = 30000;
    static constexpr qint64 kMultipartReadBufferSize = 1048576;

    // Reads from the device (not owned). When it already holds bytes, the
    // first parse runs on the next event-loop turn.
    HttpRequestStreamReader(QIODevice *device, QObject *parent);
    ~HttpRequestStreamReader() override;

    // The time a request head may take from its first byte; for tests.
    void setRequestHeadTimeout(int ms) { m_headTimer.setInterval(ms); }

    HttpRequestData *requestData() const { return m_data.get(); }

signals:
    // The request is handed over without parent.
    void httpRequestReady(HttpRequest *request);
    void error();

public slots:
    void onTcpSocketReadyRead();

private:
    std::unique_ptr<HttpContentAbstractBodyReader> createBodyReader() const;
    HttpRequest *createRequest() const;
    void reset();
    void fail();
    void onRequestHeadTimeout();

    QPointer<QIODevice> m_device;
    std::unique_ptr<HttpRequestData> m_data;
    std::unique_ptr<HttpContentAbstractReader> m_contentReader;
    QTimer m_headTimer;
};

} // namespace http_server_core_impl
