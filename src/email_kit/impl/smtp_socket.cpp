/*
 * Drives one SMTP connection through Disconnected, Connecting, Connected and Ready. Every
 * transition goes through setState, which builds or tears down the QSslSocket, its line reader and
 * the session establisher for the new state and then emits stateChanged. Socket state changes,
 * socket errors, establisher results and the reply timer all end in setState. A Disconnected state
 * with a recoverable last error schedules reconnect after kReconnectDelayMs. One single-shot timer
 * bounds connecting, the handshake and each reply wait; encryption and written bytes restart it
 * only while it is already running.
 */
#include "email_kit/impl/smtp_socket.h"

#include "email_kit/impl/smtp_line_reader.h"
#include "email_kit/impl/smtp_session_establisher.h"

#include <QtCore/QDebug>
#include <QtNetwork/QSslError>
#include <QtNetwork/QSslSocket>

namespace email_kit_impl {

SmtpSocket::SmtpSocket(const SmtpClientConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, &SmtpSocket::onReplyTimeout);
    // Deferring the first attempt to the event loop lets the creator connect to stateChanged and
    // newSmtpLine before Connecting is emitted.
    QTimer::singleShot(0, this, &SmtpSocket::reconnect);
}

SmtpSocket::~SmtpSocket()
{
    m_replyTimer.stop();
    // A Disconnected socket has already closed its connection and discarded its establisher in
    // setState.
    if (m_state == Disconnected)
        return;
    qInfo().noquote() << "Connection closed:" << hostPortText();
    discardEstablisher();
    closeConnection(m_state == Ready && m_lastError.isNull());
    // Set directly rather than through setState, so the dying object emits no stateChanged and
    // schedules no reconnect.
    m_state = Disconnected;
}

void SmtpSocket::reconnect()
{
    // Acting only from Disconnected makes a delayed reconnect harmless when another attempt is
    // already running.
    if (m_state == Disconnected)
        setState(Connecting);
}

void SmtpSocket::setState(State state)
{
    // Returning on an unchanged state keeps a second failure report from closing the connection or
    // scheduling a reconnect twice.
    if (m_state == state)
        return;
    // Kept for the Disconnected case, which says QUIT only when leaving Ready.
    const State previous = m_state;
    m_state = state;

    switch (state) {
    case Connecting: {
        qInfo().noquote() << "Connecting to:" << hostPortText();
        // Clears the failure of the previous attempt, so it cannot decide this attempt's
        // reconnect.
        m_lastError = SmtpSocketError();
        m_connection = new QSslSocket(this);
        m_connection->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        connect(m_connection, &QAbstractSocket::stateChanged, this, &SmtpSocket::onSocketStateChanged);
        connect(m_connection, &QAbstractSocket::errorOccurred, this, &SmtpSocket::onSocketErrorOccured);
        connect(m_connection, &QSslSocket::sslErrors, this, &SmtpSocket::onSocketSslErrorsOccured);
        // These two only restart a running timer: progress in a handshake or a long write extends
        // the limit but never starts a wait on its own.
        connect(m_connection, &QSslSocket::encrypted, this, &SmtpSocket::restartReplyTimerIfRunning);
        connect(m_connection, &QIODevice::bytesWritten, this, &SmtpSocket::restartReplyTimerIfRunning);
        // The reader is a child of the connection, so deleting the connection also deletes the
        // reader.
        auto *reader = new SmtpLineReader(m_connection, m_connection);
        connect(reader, &SmtpLineReader::ready, this, &SmtpSocket::onReaderLine);
        // Started before connectToHost so the TCP connect and the dialogue up to Ready share the
        // same limit.
        m_replyTimer.start(m_replyTimeoutMs);
        m_connection->connectToHost(m_config.m_host, m_config.m_port, QIODevice::ReadWrite,
                                    QAbstractSocket::AnyIPProtocol);
        break;
    }
    case Connected:
        qInfo().noquote() << "Connected to:" << hostPortText();
        // A fresh establisher for each connection; its final states come back through
        // onSmtpSessionEstablisherStateChanged.
        m_establisher = new SmtpSessionEstablisher(this);
        connect(m_establisher, &SmtpSessionEstablisher::stateChanged, this,
                &SmtpSocket::onSmtpSessionEstablisherStateChanged);
        break;
    case Ready:
        // No wait is pending in Ready until write() sends a command.
        m_replyTimer.stop();
        discardEstablisher();
        break;
    case Disconnected:
        m_replyTimer.stop();
        qInfo().noquote() << "Connection closed:" << hostPortText();
        discardEstablisher();
        // QUIT only when the session was Ready and no error was recorded; a time-out in Ready sets
        // TimeoutError, so it closes without QUIT.
        if (m_connection)
            closeConnection(m_lastError.isNull() && previous == Ready);
        // Only a null error or NetworkError retries; authentication, encryption, reply, time-out
        // and other socket errors leave the socket Disconnected.
        if (m_lastError.isRecoverable())
            QTimer::singleShot(kReconnectDelayMs, this, &SmtpSocket::reconnect);
        break;
    }
    // Emitted after all side effects, so listeners already see the new connection and establisher.
    emit stateChanged();
}

void SmtpSocket::write(const QByteArray &bytes)
{
    if (m_state != Ready || !m_connection)
        return;
    m_connection->write(bytes);
    // Each command starts a full reply wait, replacing any wait still running.
    m_replyTimer.start(m_replyTimeoutMs);
}

void SmtpSocket::onSocketStateChanged(QAbstractSocket::SocketState socketState)
{
    if (socketState == QAbstractSocket::ConnectedState) {
        setState(Connected);
    } else if (socketState == QAbstractSocket::UnconnectedState) {
        // With no connection held, UnknownSocketError maps to a null error, which counts as no
        // failure and lets the socket retry.
        const QAbstractSocket::SocketError socketError =
            m_connection ? m_connection->error() : QAbstractSocket::UnknownSocketError;
        m_lastError = SmtpSocketError::fromSocketError(socketError);
        if (!m_lastError.isNull())
            qWarning() << "Socket Error:" << socketError;
        setState(Disconnected);
    }
}

void SmtpSocket::onSocketErrorOccured(QAbstractSocket::SocketError socketError)
{
    qWarning() << "Socket Error:" << socketError << (m_connection ? m_connection->errorString() : QString());
    // For example RemoteHostClosedError becomes NetworkError and a retry in 5 s, while
    // SslHandshakeFailedError becomes EncryptionError and no retry.
    m_lastError = SmtpSocketError::fromSocketError(socketError);
    setState(Disconnected);
}

void SmtpSocket::onSocketSslErrorsOccured(const QList<QSslError> &errors)
{
    // Not ignored: the handshake fails and errorOccurred follows.
    qWarning() << "SSL Handshake failed:" << errors;
}

void SmtpSocket::onSmtpSessionEstablisherStateChanged()
{
    // Ignores reports once the establisher has been discarded.
    if (!m_establisher)
        return;
    switch (m_establisher->state()) {
    case SmtpSessionEstablisher::SessionReady:
        setState(Ready);
        break;
    case SmtpSessionEstablisher::AuthFailed:
        m_lastError = SmtpSocketError(SmtpSocketError::AuthenticationError);
        setState(Disconnected);
        break;
    case SmtpSessionEstablisher::EncryptionUnavailable:
        m_lastError = SmtpSocketError(SmtpSocketError::EncryptionError);
        setState(Disconnected);
        break;
    case SmtpSessionEstablisher::SessionFailed:
        m_lastError = SmtpSocketError(SmtpSocketError::ServerReplyError);
        setState(Disconnected);
        break;
    // Intermediate dialogue states need no action here.
    default:
        break;
    }
}

void SmtpSocket::onReaderLine(const SmtpLine &line)
{
    // In Ready, the last line of a reply ends the wait and a continuation line only extends a
    // running one.
    if (m_state == Ready) {
        // A ready session waits only between a command and the last line of its reply.
        if (line.m_isLast)
            m_replyTimer.stop();
        else
            restartReplyTimerIfRunning();
    } else if (m_state == Connecting || m_state == Connected) {
        // Before Ready, any line restarts the limit, so each step of the dialogue gets a full
        // time-out.
        m_replyTimer.start(m_replyTimeoutMs);
    }
    emit newSmtpLine(line);
}

void SmtpSocket::onReplyTimeout()
{
    if (m_state == Disconnected)
        return;
    qWarning().noquote() << "SMTP server did not answer within" << m_replyTimeoutMs << "ms:" << hostPortText();
    // TimeoutError is not recoverable, so a time-out ends reconnecting.
    m_lastError = SmtpSocketError(SmtpSocketError::TimeoutError);
    setState(Disconnected);
}

void SmtpSocket::restartReplyTimerIfRunning()
{
    if (m_replyTimer.isActive())
        m_replyTimer.start(m_replyTimeoutMs);
}

void SmtpSocket::discardEstablisher()
{
    if (!m_establisher)
        return;
    // Cuts the signals in both directions and those from the connection, so a late line or state
    // report cannot reach an establisher about to be deleted. deleteLater is used because this can
    // run inside the establisher's own stateChanged, through setState(Ready).
    disconnect(this, nullptr, m_establisher, nullptr);
    m_establisher->disconnect(this);
    if (m_connection)
        m_connection->disconnect(m_establisher);
    m_establisher->deleteLater();
    m_establisher = nullptr;
}

void SmtpSocket::closeConnection(bool sayQuit)
{
    QSslSocket *connection = m_connection;
    // Cleared first, so code reached while closing sees no connection.
    m_connection = nullptr;
    if (sayQuit) {
        connection->write("QUIT\r\n");
        // Pushes QUIT out now, because disconnectFromHost and deleteLater follow at once.
        if (connection->bytesToWrite() > 0)
            connection->flush();
    }
    // Cutting all signals keeps the close from re-entering onSocketStateChanged; the reader is cut
    // too, so data arriving during the close yields no lines.
    connection->disconnect();
    for (SmtpLineReader *reader : connection->findChildren<SmtpLineReader *>())
        reader->disconnect();
    connection->disconnectFromHost();
    connection->deleteLater();
}

QString SmtpSocket::hostPortText() const
{
    // For example host "host" and port 465 give "host:465".
    return m_config.m_host + QLatin1Char(':') + QString::number(m_config.m_port);
}

} // namespace email_kit_impl
