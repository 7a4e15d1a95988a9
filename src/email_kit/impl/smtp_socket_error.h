#pragma once

#include "email_kit/smtp_client_error.h"

#include <QtCore/QString>
#include <QtNetwork/QAbstractSocket>

// The last failure of an SMTP session. The default value is null: no failure.
class SmtpSocketError
{
public:
    enum Kind : int {
        NoError = 0,
        NetworkError = 1,
        EncryptionError = 2,
        ServerReplyError = 3,
        AuthenticationError = 4,
        OtherSocketError = 5,
        // The server did not answer, or the connection or TLS handshake did
        // not finish, within the reply time-out.
        TimeoutError = 6,
    };

    SmtpSocketError() = default;
    explicit SmtpSocketError(int kind);

    // Network errors give NetworkError, TLS errors EncryptionError,
    // UnknownSocketError a null error, everything else OtherSocketError.
    static SmtpSocketError fromSocketError(QAbstractSocket::SocketError error);

    bool isNull() const { return m_isNull; }
    // No error or a network error: the session is tried again.
    bool isRecoverable() const;
    // What the queued mails finish with when the error is not recoverable.
    SmtpClientError toSmtpClientError() const;

    bool operator==(const SmtpSocketError &other) const = default;
    QString toString() const;

    bool m_isNull = true;
    int m_kind = NoError;
};
