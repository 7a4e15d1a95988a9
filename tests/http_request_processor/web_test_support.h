/*
 * Lets tests drive the web front of the live test server the way a browser client would. runCurl
 * starts the curl tool, waits on the event loop so the server in this thread can still answer, and
 * splits curl's `-i` output into a CurlReply. WebFixture takes the HTTP sockets away from the base
 * fixture and routes them to an HttpRequestProcessorImpl. url() and curl() build the address from
 * the fixture's port, and login() posts the credentials as JSON.
 */
#pragma once

// The network message processor's live server (TLS on 127.0.0.1) with the web
// front taking its HTTP sockets, and curl as the web client.

#include "http_request_processor/impl/http_request_processor_impl.h"
#include "processor_test_support.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>

namespace web_test {

// One reply as curl saw it.
struct CurlReply
{
    int statusCode = 0;
    // Repeated headers are all kept; header() returns the first one whose name matches, ignoring
    // case.
    QList<QPair<QString, QString>> headers; // in order, names as sent
    QByteArray body;

    QString header(const QString &name) const
    {
        for (const auto &header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
                return header.second;
            }
        }
        return QString();
    }
    // header() returns an empty string both for a missing header and for an empty value; this
    // tells the two apart.
    bool hasHeader(const QString &name) const
    {
        for (const auto &header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }
    // A body that is not valid JSON, or not a JSON object, gives an empty object.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Runs curl without blocking the event loop (the server lives in this thread).
// extraArgs come before the URL.
inline CurlReply runCurl(const QString &url, const QStringList &extraArgs = {})
{
    QProcess curl;
    curl.setProgram(QStringLiteral(KESTRO_CURL_TOOL));
    // `-i` puts the status line and headers into stdout, which is why the output is parsed below.
    // `-k` accepts the test server's certificate.
    curl.setArguments(QStringList{QStringLiteral("-s"), QStringLiteral("-k"), QStringLiteral("-i"),
                                  QStringLiteral("--max-time"), QStringLiteral("30")}
                      + extraArgs + QStringList{url});
    curl.start();
    // The 40 s wait is longer than curl's own 30 s `--max-time`, so a request that hangs ends in
    // curl first and is reported by the exit-code check.
    EXPECT_TRUE(QTest::qWaitFor([&curl] { return curl.state() == QProcess::NotRunning; }, 40000));
    const QByteArray out = curl.readAllStandardOutput();
    EXPECT_EQ(curl.exitCode(), 0) << out.toStdString() << curl.readAllStandardError().toStdString();

    CurlReply reply;
    // The first blank line ends the head; when curl printed no reply at all, statusCode stays 0
    // and the body is empty.
    const qsizetype headerEnd = out.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = out.left(headerEnd).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Splitting on '\n' leaves a trailing '\r' on each line; trimming removes it.
        const QByteArray line = lines.at(i).trimmed();
        if (i == 0) {
            const QList<QByteArray> words = line.split(' ');
            // For "HTTP/1.1 401 Unauthorized", words[1] is "401", which gives 401.
            reply.statusCode = words.size() > 1 ? words.at(1).toInt() : 0;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Only lines with a non-empty name before the first colon become headers; the value may
        // itself hold further colons.
        if (colon > 0) {
            reply.headers.append({QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 1).trimmed())});
        }
    }
    // The 4 skips the "\r\n\r\n" separator itself.
    reply.body = headerEnd < 0 ? QByteArray() : out.mid(headerEnd + 4);
    return reply;
}

class WebFixture : public processor_test::ProcessorFixture
{
protected:
    void SetUp() override
    {
        processor_test::ProcessorFixture::SetUp();
        // The web front takes the HTTP sockets in place of the base fixture's collector.
        QObject::disconnect(m_server.get(), &KestroServer::httpRequest, nullptr, nullptr);
        createWebFront(QString());
    }

    void createWebFront(const QString &webRootDir)
    {
        // Deleting the previous front also drops its connection; on the first call the pointer is
        // null and the delete does nothing.
        delete m_webFront;
        m_webFront = new http_request_processor_impl::HttpRequestProcessorImpl(m_server.get(), m_processor,
                                                                                webRootDir, m_server.get());
        // The front is parented to the server, so it is also destroyed with the server if it is
        // never replaced.
        QObject::connect(m_server.get(), &KestroServer::httpRequest, m_webFront,
                         &HttpRequestProcessor::handleIncomingConnection);
    }

    QString url(const QString &path) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path); }

    CurlReply curl(const QString &path, const QStringList &extraArgs = {}) { return runCurl(url(path), extraArgs); }

    // POST /api/v1/login with the name and password; the reply.
    CurlReply login(const QString &userName, const QString &password)
    {
        // Compact output keeps the body on one line for `--data-binary`.
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("userName"), userName},
                                                          {QStringLiteral("password"), password}})
                                    .toJson(QJsonDocument::Compact);
        return curl(QStringLiteral("/api/v1/login"),
                    {QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data-binary"),
                     QString::fromUtf8(body)});
    }

    http_request_processor_impl::HttpRequestProcessorImpl *m_webFront = nullptr;
};

} // namespace web_test
