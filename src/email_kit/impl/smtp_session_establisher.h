#pragma once

#include "email_kit/impl/smtp_line.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace email_kit_impl {

class SmtpSocket;

// Runs the dialogue of one connection from the server's greeting through
// EHLO, STARTTLS (unless the configuration allows a plain session or the
// connection is TLS already) and AUTH PLAIN or AUTH LOGIN to a ready session,
// and reports each final state by stateChanged. Writes straight to the
// socket's connection, before the socket is ready. Only the last line of a
// reply moves it; continuation lines of the EHLO reply fill the extension map.
//
// One per connection attempt, a child of its SmtpSocket. The password and its
// Base64 never reach a log.
class SmtpSessionEstablisher : public QObject
{
    Q_OBJECT

public:
    enum State : int {
        WaitingForGreeting = 0,
        SendingEhlo = 1,
        WaitingForEhloReply = 2,
        SendingStartTls = 3,
        WaitingForStartTlsReply = 4,
        SendingAuthPlain = 5,
        SendingAuthLogin = 6,
        WaitingForAuthLoginPrompt = 7,
        SendingAuthLoginUserName = 8,
        SendingAuthLoginPassword = 9,
        WaitingForAuthReply = 10,
        SessionReady = 11,
        AuthFailed = 12,
        EncryptionUnavailable = 13,
        SessionFailed = 14,
    };
    Q_ENUM(State)

    // In SMTPS mode starts the TLS handshake at once, before the greeting.
    explicit SmtpSessionEstablisher(SmtpSocket *socket);

    State state() const { return m_state; }
    const QMap<QString, QString> &extensions() const { return m_extensions; }

signals:
    void stateChanged();

public slots:
    void onNewSmtpLine(const SmtpLine &line);
    void setState(SmtpSessionEstablisher::State state);

private:
    void writeToConnection(const QByteArray &bytes);
    void onEhloReply(const SmtpLine &line);
    void onAuthLoginPrompt(const SmtpLine &line);
    void startEncryptionAfterStartTls();

    SmtpSocket *m_socket;
    State m_state = WaitingForGreeting;
    QMap<QString, QString> m_extensions;
    // After STARTTLS was accepted and before the handshake has finished:
    // plain-text lines the server sends then are not trusted.
    bool m_isAwaitingEncryption = false;
};

} // namespace email_kit_impl
