/*
 * Shared helpers for the SMTP client tests. FinishedMails records each finished send of one
 * client, so a test can wait for a count and then compare tags and errors. Small factories build
 * clients and test mails. ScriptedSmtpPeer is a loopback TCP server that answers each received
 * line through a callback. A test usually starts a server or peer, creates a client pointed at its
 * port, attaches FinishedMails before sending, and then waits; smtpSocketOf reaches into the
 * implementation to inspect or tune the client's socket.
 */
#pragma once

#include "email_kit/impl/smtp_client_impl.h"
#include "email_kit/impl/smtp_socket.h"
#include "email_kit/smtp_client.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <functional>
#include <memory>

// One finished send as a test sees it; equality compares both tag and error, so whole lists can be
// checked with a single EXPECT_EQ.
struct FinishedMail
{
    QByteArray tag;
    SmtpClientError error;

    bool operator==(const FinishedMail &other) const { return tag == other.tag && error == other.error; }
};

// Lets gtest print a FinishedMail in failure messages, for example (tag-1, NoError).
inline std::ostream &operator<<(std::ostream &out, const FinishedMail &mail)
{
    return out << "(" << mail.tag.toStdString() << ", " << mail.error.name().toStdString() << ")";
}

// Records every mailMessageSendingFinished of one client.
class FinishedMails
{
public:
    explicit FinishedMails(SmtpClient *client)
    {
        // m_context is the receiver, so the connection lives exactly as long as this recorder;
        // attach it before calling send so no early signal is missed.
        QObject::connect(client, &SmtpClient::mailMessageSendingFinished, &m_context,
                         [this](const QByteArray &tag, SmtpClientError error) { m_mails.append({tag, error}); });
    }

    const QList<FinishedMail> &mails() const { return m_mails; }
    bool waitForCount(qsizetype count, int timeoutMs = 30000)
    {
        // Runs the event loop until at least count sends have finished; returns false if the
        // timeout passes first, 30 s by default.
        return QTest::qWaitFor([&] { return m_mails.size() >= count; }, timeoutMs);
    }

private:
    QObject m_context;
    QList<FinishedMail> m_mails;
};

using SmtpClientPointer = std::unique_ptr<SmtpClient>;

inline SmtpClientPointer createSmtpClient(const SmtpClientConfig &config, const QString &sessionName = QString())
{
    // The client gets no parent object, so the unique_ptr alone owns it and reset() destroys it.
    return SmtpClientPointer(SmtpClient::create(config, sessionName, nullptr));
}

inline email_kit_impl::SmtpSocket *smtpSocketOf(SmtpClient *client)
{
    // The static_cast relies on every client made by SmtpClient::create being an SmtpClientImpl.
    return static_cast<email_kit_impl::SmtpClientImpl *>(client)->smtpSocket();
}

inline MailMessage makeTestMail(const QString &to, const QString &subject = QStringLiteral("Subject"),
                                const QString &body = QStringLiteral("Body"))
{
    return MailMessage(EmailAddress(QStringLiteral("from@mail.test"), QStringLiteral("Sender")),
                       {EmailAddress(to, QStringLiteral("Recipient"))}, subject, body, MailMessage::PlainText);
}

// A port on the loopback interface where nothing listens.
inline quint16 closedLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // The OS picks a free port, and the listener closes when server goes out of scope on return.
    return server.serverPort();
}

// A hand-written SMTP peer for replies the real server never gives: it
// answers each line the client sends with what the script returns (nothing:
// silence). Between a 354 and the end mark it collects the content and then
// asks the script for the reply to ".".
class ScriptedSmtpPeer
{
public:
    using Script = std::function<QByteArray(const QByteArray &line)>;

    ScriptedSmtpPeer(const QByteArray &greeting, Script script)
        : m_greeting(greeting)
        , m_script(std::move(script))
    {
        // Port 0 lets the OS choose a free port; port() reports which one.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Drains every pending connection; each new socket becomes the current one and is
            // greeted at once, so an empty greeting means the peer stays silent.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connectionCount;
                m_socket = socket;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { onReadyRead(socket); });
                socket->write(m_greeting);
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    int connectionCount() const { return m_connectionCount; }
    const QList<QByteArray> &lines() const { return m_lines; }
    const QByteArray &content() const { return m_content; }

private:
    // Only complete lines are handled; a partial line stays buffered in the socket until the next
    // readyRead. chop(2) assumes each line ends in CR LF.
    void onReadyRead(QTcpSocket *socket)
    {
        while (socket->canReadLine()) {
            QByteArray line = socket->readLine();
            line.chop(2);
            // Inside DATA, content lines are collected without asking the script; only the lone
            // dot ends the data and falls through to fetch the reply.
            if (m_isInData) {
                if (line != ".") {
                    m_content += line + "\r\n";
                    continue;
                }
                m_isInData = false;
            } else {
                m_lines.append(line);
            }
            const QByteArray reply = m_script(line);
            // Data mode starts only when the script accepts DATA with 354; any other reply keeps
            // the peer in command mode.
            if (line == "DATA" && reply.startsWith("354"))
                m_isInData = true;
            socket->write(reply);
        }
    }

    QTcpServer m_server;
    QByteArray m_greeting;
    Script m_script;
    QTcpSocket *m_socket = nullptr;
    int m_connectionCount = 0;
    bool m_isInData = false;
    QList<QByteArray> m_lines;
    QByteArray m_content;
};
