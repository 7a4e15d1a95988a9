#include "web_server_kit/http_server_core/impl/http_response_stream_writer.h"

#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/impl/http_response_body_reader.h"
#include "web_server_kit/http_server_core/impl/http_response_headers_reader.h"

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QScopedValueRollback>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

namespace http_server_core_impl {

HttpResponseStreamWriter::HttpResponseStreamWriter(QTcpSocket *socket, QObject *parent, int sendTimeoutMs)
    : QObject(parent)
    , m_socket(socket)
{
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setInterval(sendTimeoutMs);
    connect(&m_sendTimer, &QTimer::timeout, this, [this] {
        qWarning() << "Closing an HTTP connection whose client stopped reading its response";
        emit error();
    });
}

HttpResponseStreamWriter::~HttpResponseStreamWriter()
{
    reset();
}

void HttpResponseStreamWriter::reset()
{
    if (m_context) {
        m_context->deleteLater();
        m_context = nullptr;
    }
    if (m_bodyReader) {
        m_bodyReader->deleteLater();
        m_bodyReader = nullptr;
    }
    if (m_headReader) {
        m_headReader->deleteLater();
        m_headReader = nullptr;
    }
    m_headOnly = false;
    m_sendTimer.stop();
    if (m_bytesWrittenConnection)
        disconnect(m_bytesWrittenConnection);
}

bool HttpResponseStreamWriter::writeResponse(HttpRequestContext *context)
{
    if (!m_socket)
        return false;
    reset();
    if (auto *sslSocket = qobject_cast<QSslSocket *>(m_socket.data()))
        m_bytesWrittenConnection = connect(sslSocket, &QSslSocket::encryptedBytesWritten, this,
                                           &HttpResponseStreamWriter::onBytesWritten);
    else
        m_bytesWrittenConnection =
            connect(m_socket.data(), &QIODevice::bytesWritten, this, &HttpResponseStreamWriter::onBytesWritten);

    m_context = context;
    context->setParent(this);
    m_headOnly = context->request()->method() == HttpRequestMethod::Head;
    HttpHeaders &headers = context->response()->headers();
    const QString connection = QStringLiteral("Connection");
    m_keepAlive = context->request()->keepsConnectionAlive() && !headers.hasToken(connection, QStringLiteral("close"));
    if (!m_keepAlive)
        headers.setHeader(connection, QStringLiteral("close"));

    // The body reader may change status and headers, so it comes first.
    m_bodyReader = HttpResponseBodyReader::create(context, this);
    if (!m_bodyReader)
        return false;
    m_headReader = new HttpResponseHeadersReader(this);
    if (!m_headReader->prepare(context))
        return false;
    if (write() < 0)
        return false;
    m_sendTimer.start();
    // Hand the first pieces to the system now rather than a loop turn later.
    // The flush reports the written bytes at once, which may already finish
    // this response. A response started while written bytes are being
    // reported is left to the socket's own pace: a flush there reports nothing.
    if (!m_reportingBytesWritten && m_socket)
        m_socket->flush();
    return true;
}

bool HttpResponseStreamWriter::bodyAtEnd() const
{
    return m_headOnly || !m_bodyReader || m_bodyReader->atEnd();
}

qint64 HttpResponseStreamWriter::write()
{
    if (!m_socket || !m_headReader || !m_bodyReader)
        return -1;
    // Everything due now goes to the socket in one write: separate writes of
    // head and body would leave as separate segments, the second held back
    // until the client acknowledges the first.
    QByteArray batch;
    QBuffer target(&batch);
    if (!target.open(QIODevice::WriteOnly))
        return -1;
    while (!m_headReader->atEnd()) {
        const qint64 written = m_headReader->read(&target, kHeadPieceSize);
        if (written < 0)
            return -1;
        if (written == 0)
            break;
    }
    if (m_headReader->atEnd() && !bodyAtEnd() && m_socket->bytesToWrite() <= kMaxUnsentBytes) {
        if (m_bodyReader->read(&target, kBodyPieceSize) < 0)
            return -1;
    }
    if (batch.isEmpty())
        return 0;
    return m_socket->write(batch) == batch.size() ? batch.size() : -1;
}

void HttpResponseStreamWriter::onBytesWritten(qint64 count)
{
    if (!m_headReader)
        return;
    const QScopedValueRollback<bool> reporting(m_reportingBytesWritten, true);
    m_sendTimer.start();
    if (count < 0 || !m_context) {
        emit error();
        return;
    }
    const qint64 written = write();
    if (written < 0) {
        emit error();
        return;
    }
    if (!m_headReader->atEnd() || !bodyAtEnd())
        return;
    if (m_socket->bytesToWrite() > 0 || written > 0)
        return;

    const bool keepAliveConnection = m_keepAlive;
    reset();
    emit finished(keepAliveConnection);
}

} // namespace http_server_core_impl
