/*
 * Holds the status, headers and body device of one response. Each body setter replaces any
 * previous device, which is closed and deleted later, and both send and the device-taking setter
 * signal that the response is ready. The status line always names HTTP/1.1, whatever version the
 * request used.
 */
#include "web_server_kit/http_server_core/http_response.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QFileDevice>
#include <QtCore/QFileInfo>

HttpResponse::HttpResponse(QObject *parent)
    : QObject(parent)
    , m_statusCode(200)
{
    m_headers.setHeader(QStringLiteral("Connection"), QStringLiteral("keep-alive"));
}

void HttpResponse::setContentType(const QString &contentType)
{
    m_headers.setHeader(QStringLiteral("Content-Type"), contentType);
}

void HttpResponse::addCookie(const HttpCookie &cookie)
{
    m_headers.addHeader(QStringLiteral("Set-Cookie"), cookie.toString());
}

void HttpResponse::dropMessageBody()
{
    if (!m_messageBody)
        return;
    m_messageBody->close();
    m_messageBody->deleteLater();
    m_messageBody = nullptr;
}

void HttpResponse::setMessageBody(const QByteArray &bytes)
{
    dropMessageBody();
    auto *buffer = new QBuffer(this);
    // The buffer shares the bytes instead of copying them: a body of
    // megabytes costs the calling thread nothing more here.
    buffer->setData(bytes);
    if (!buffer->open(QIODevice::ReadOnly)) {
        qCritical() << "Failed to open QBuffer for Read/Write";
        buffer->close();
        buffer->deleteLater();
        return;
    }
    m_messageBody = buffer;
}

void HttpResponse::setMessageBody(QIODevice *device)
{
    if (!device)
        return;
    // Passing the current body again keeps it; it is only rewound.
    if (device != m_messageBody)
        dropMessageBody();
    if (device->isOpen()) {
        device->setParent(this);
        device->seek(0);
        m_messageBody = device;
        auto *file = qobject_cast<QFileDevice *>(device);
        // The content type is read at this moment, so it must be set before the device is handed
        // over.
        if (file && m_headers.contentType() == QLatin1String("application/octet-stream")) {
            // Example: the same path with a new modification time gives a different SHA-1, hence a
            // new ETag.
            const QByteArray stamp = file->fileName().toUtf8()
                                     + QFileInfo(file->fileName()).lastModified().toString(Qt::ISODateWithMs).toUtf8();
            m_headers.setHeader(QStringLiteral("ETag"),
                                QString::fromLatin1(QCryptographicHash::hash(stamp, QCryptographicHash::Sha1).toHex()));
        }
    } else {
        qCritical() << "Failed to set QIODevice for Read/Write";
    }
    // Emitted for a closed device too, so the response still goes out, without a body.
    emit responseReady();
}

void HttpResponse::send(const QByteArray &bytes)
{
    setMessageBody(bytes);
    emit responseReady();
}

QByteArray HttpResponse::statusLine() const
{
    return "HTTP/1.1 " + QByteArray::number(m_statusCode.value()) + ' ' + m_statusCode.reasonPhrase().toUtf8();
}
