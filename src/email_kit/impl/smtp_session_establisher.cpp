/*
 * Takes a connected SmtpSocket from the server greeting to an authenticated session: EHLO, then
 * STARTTLS when encryption is required but absent, then AUTH PLAIN or AUTH LOGIN. setState writes
 * each command and moves to its Waiting state, and onNewSmtpLine routes replies by state. EHLO
 * replies are handled line by line to collect extensions. Writes go to the socket's QSslSocket
 * connection, and lines that arrive during a TLS handshake are ignored.
 */
#include "email_kit/impl/smtp_session_establisher.h"

#include "email_kit/impl/smtp_socket.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>
#include <QtNetwork/QSslSocket>

namespace email_kit_impl {

// Parented to the socket, so it lives no longer than the session it sets up.
SmtpSessionEstablisher::SmtpSessionEstablisher(SmtpSocket *socket)
    : QObject(socket)
    , m_socket(socket)
{
    connect(socket, &SmtpSocket::newSmtpLine, this, &SmtpSessionEstablisher::onNewSmtpLine);
    const bool isSmtps = socket->config().m_mode != SmtpClientConfig::Smtp;
    qInfo().noquote() << QStringLiteral("Starting %1 session...").arg(isSmtps ? QStringLiteral("SMTPS") : QStringLiteral("SMTP"));
    // In Smtps mode the TLS handshake starts at once, before any reply is read; other modes begin
    // in plain text.
    if (socket->config().m_mode == SmtpClientConfig::Smtps && socket->connection()) {
        qInfo() << "Starting client encryption...";
        socket->connection()->startClientEncryption();
    }
}

void SmtpSessionEstablisher::setState(SmtpSessionEstablisher::State state)
{
    if (m_state == state)
        return;
    m_state = state;
    const SmtpClientConfig &config = m_socket->config();

    switch (state) {
    case SendingEhlo:
        qInfo() << "Sending EHLO message...";
        // Cleared on each EHLO, so the list after STARTTLS holds only what the encrypted session
        // offers.
        m_extensions.clear();
        writeToConnection("EHLO " + config.m_host.toUtf8() + "\r\n");
        setState(WaitingForEhloReply);
        break;
    case SendingStartTls:
        qInfo() << "Sending STARTTLS command...";
        writeToConnection("STARTTLS\r\n");
        setState(WaitingForStartTlsReply);
        break;
    case SendingAuthPlain: {
        qInfo() << "Starting AUTH PLAIN...";
        // PLAIN sends NUL, user name, NUL, password: user "u" and password "p" give the bytes 00
        // 75 00 70, sent as "AHUAcA==".
        const QByteArray credentials = '\0' + config.m_userName.toUtf8() + '\0' + config.m_password.toUtf8();
        writeToConnection("AUTH PLAIN " + credentials.toBase64() + "\r\n");
        setState(WaitingForAuthReply);
        break;
    }
    case SendingAuthLogin:
        qInfo() << "Starting AUTH LOGIN...";
        writeToConnection("AUTH LOGIN\r\n");
        setState(WaitingForAuthLoginPrompt);
        break;
    case SendingAuthLoginUserName:
        qInfo() << "Sending AUTH LOGIN USERNAME credential";
        writeToConnection(config.m_userName.toUtf8().toBase64() + "\r\n");
        // Back to waiting for a prompt, since the server asks for the password with a second 334.
        setState(WaitingForAuthLoginPrompt);
        break;
    case SendingAuthLoginPassword:
        qInfo() << "Sending AUTH LOGIN PASSWORD credential";
        writeToConnection(config.m_password.toUtf8().toBase64() + "\r\n");
        setState(WaitingForAuthReply);
        break;
    default:
        break;
    }

    switch (state) {
    case SendingEhlo:
    case SendingStartTls:
    case SendingAuthPlain:
    case SendingAuthLogin:
    case SendingAuthLoginUserName:
    case SendingAuthLoginPassword:
    case SessionReady:
    case AuthFailed:
    case EncryptionUnavailable:
    case SessionFailed:
        emit stateChanged();
        break;
    default:
        break;
    }
}

void SmtpSessionEstablisher::onNewSmtpLine(const SmtpLine &line)
{
    // Replies read during the TLS handshake are dropped until encrypted fires.
    if (m_isAwaitingEncryption)
        return;
    // EHLO replies are taken line by line, continuations included, because each line names one
    // extension.
    if (m_state == WaitingForEhloReply) {
        onEhloReply(line);
        return;
    }
    if (!line.m_isLast)
        return;

    switch (m_state) {
    case WaitingForGreeting:
        if (line.m_code == 220) {
            setState(SendingEhlo);
        } else {
            qInfo() << "SMTP Server opening message failure, code:" << line.m_code;
            setState(SessionFailed);
        }
        break;
    case WaitingForStartTlsReply:
        if (line.m_code == 220) {
            startEncryptionAfterStartTls();
        } else {
            qWarning() << "SMTP STARTTLS procedure failed, code:" << line.m_code;
            setState(SessionFailed);
        }
        break;
    case WaitingForAuthLoginPrompt:
        onAuthLoginPrompt(line);
        break;
    case WaitingForAuthReply:
        if (line.m_code == 235) {
            qInfo() << "SMTP session ready..";
            setState(SessionReady);
        } else {
            qWarning() << "SMTP AUTH procedure failed, code:" << line.m_code;
            setState(AuthFailed);
        }
        break;
    default:
        break;
    }
}

void SmtpSessionEstablisher::onEhloReply(const SmtpLine &line)
{
    // The first word of every line becomes a key, the reply's first line included; "250-AUTH LOGIN
    // PLAIN" stores AUTH with "LOGIN PLAIN".
    m_extensions.insert(line.m_text, line.m_parameters);
    if (!line.m_isLast)
        return;
    if (line.m_code != 250) {
        qWarning() << "SMTP EHLO failed, code:" << line.m_code;
        setState(SessionFailed);
        return;
    }
    qInfo() << "SMTP EHLO success. Available extensions:" << m_extensions;

    const SmtpClientConfig &config = m_socket->config();
    QSslSocket *connection = m_socket->connection();
    const bool isEncrypted = connection && connection->isEncrypted();
    // Authentication starts at once in any mode other than Smtp, when unencrypted connections are
    // allowed, or when the connection is already encrypted; only plain Smtp that needs encryption
    // goes through STARTTLS.
    if (config.m_mode != SmtpClientConfig::Smtp || config.m_isUnencryptedConnectionAllowed || isEncrypted) {
        const QStringList mechanisms =
            m_extensions.value(QStringLiteral("AUTH")).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        setState(mechanisms.contains(QStringLiteral("PLAIN")) ? SendingAuthPlain : SendingAuthLogin);
    } else if (m_extensions.contains(QStringLiteral("STARTTLS"))) {
        setState(SendingStartTls);
    } else {
        qWarning() << "SMTP Server doesn't support STARTTLS, but Client (config) requires encrypted connection";
        setState(EncryptionUnavailable);
    }
}

void SmtpSessionEstablisher::onAuthLoginPrompt(const SmtpLine &line)
{
    if (line.m_code != 334) {
        qWarning() << "SMTP AUTH LOGIN procedure failed, code:" << line.m_code;
        setState(SessionFailed);
        return;
    }
    // The 334 text is Base64; the decoded prompt is matched by a case-insensitive prefix.
    const QString prompt = QString::fromUtf8(QByteArray::fromBase64(line.m_text.toLatin1()));
    if (prompt.startsWith(QStringLiteral("USERNAME"), Qt::CaseInsensitive)) {
        setState(SendingAuthLoginUserName);
    } else if (prompt.startsWith(QStringLiteral("PASSWORD"), Qt::CaseInsensitive)) {
        setState(SendingAuthLoginPassword);
    } else {
        qWarning() << "SMTP AUTH LOGIN procedure failed, server requested unknown credential:" << prompt;
        setState(SessionFailed);
    }
}

void SmtpSessionEstablisher::startEncryptionAfterStartTls()
{
    QSslSocket *connection = m_socket->connection();
    if (!connection) {
        setState(SessionFailed);
        return;
    }
    qInfo() << "Starting client encryption...";
    // Once encrypted, the flag is cleared and EHLO is sent again, which rebuilds the extension
    // list on the encrypted channel.
    connect(connection, &QSslSocket::encrypted, this, [this] {
        m_isAwaitingEncryption = false;
        setState(SendingEhlo);
    });
    m_isAwaitingEncryption = true;
    // The flag and this state are set before the handshake starts, so any reply line that arrives
    // in the meantime is ignored.
    setState(WaitingForGreeting);
    connection->startClientEncryption();
}

void SmtpSessionEstablisher::writeToConnection(const QByteArray &bytes)
{
    // Writes nothing when the socket has no connection.
    if (QSslSocket *connection = m_socket->connection())
        connection->write(bytes);
}

} // namespace email_kit_impl
