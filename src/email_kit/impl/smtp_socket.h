#pragma once

#include "email_kit/impl/smtp_line.h"
#include "email_kit/impl/smtp_socket_error.h"
#include "email_kit/smtp_client_config.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QSslError>

class QSslSocket;

namespace email_kit_impl {

class SmtpSessionEstablisher;

// Keeps the one SMTP session of a client alive: connects (TLS from the first
// byte in SMTPS mode), lets an SmtpSessionEstablisher run the dialogue up to a
// ready session, and reconnects 5 s after a network failure. Any other
// failure (encryption, authentication, server reply, time-out, other socket
// errors) leaves it Disconnected for good.
//
// Connecting, the TLS handshake and every wait for a server reply are limited
// to replyTimeout(); progress in writing a long command restarts the limit.
// Destroying the socket says QUIT when the session was ready.
//
// A child of its client, in the client's thread.
class SmtpSocket : public QObject
{
    Q_OBJECT

public:
    enum State : int {
        Disconnected = 0,
        Connecting = 1,
        Connected = 2,
        Ready = 3,
    };
    Q_ENUM(State)

    static constexpr int kReconnectDelayMs = 5000;
    static constexpr int kDefaultReplyTimeoutMs = 30000;

    // The first connection attempt starts on the next turn of the event loop.
    SmtpSocket(const SmtpClientConfig &config, QObject *parent);
    ~SmtpSocket() override;

    State state() const { return m_state; }
    const SmtpSocketError &lastError() const { return m_lastError; }
    const SmtpClientConfig &config() const { return m_config; }
    // The connection of the current attempt, or null.
    QSslSocket *connection() const { return m_connection; }

    int replyTimeout() const { return m_replyTimeoutMs; }
    // Takes effect from the next wait on.
    void setReplyTimeout(int milliseconds) { m_replyTimeoutMs = milliseconds; }

    void setState(State state);
    // Sends the bytes while the session is Ready and starts the wait for the
    // reply; drops them silently in any other state.
    void write(const QByteArray &bytes);

signals:
    void stateChanged();
    void newSmtpLine(const SmtpLine &line);

public slots:
    void reconnect();
    void onSocketStateChanged(QAbstractSocket::SocketState socketState);
    void onSmtpSessionEstablisherStateChanged();
    void onSocketErrorOccured(QAbstractSocket::SocketError socketError);
    void onSocketSslErrorsOccured(const QList<QSslError> &errors);

private:
    void onReaderLine(const SmtpLine &line);
    void onReplyTimeout();
    void restartReplyTimerIfRunning();
    void discardEstablisher();
    // Says QUIT when wanted, cuts every signal of the connection and closes it.
    void closeConnection(bool sayQuit);
    QString hostPortText() const;

    SmtpClientConfig m_config;
    State m_state = Disconnected;
    QSslSocket *m_connection = nullptr;
    SmtpSessionEstablisher *m_establisher = nullptr;
    SmtpSocketError m_lastError;
    QTimer m_replyTimer;
    int m_replyTimeoutMs = kDefaultReplyTimeoutMs;
};

} // namespace email_kit_impl
