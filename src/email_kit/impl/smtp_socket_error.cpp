/*
 * Classifies the failure of an SMTP session. fromSocketError turns a Qt socket error into a kind,
 * isRecoverable decides whether SmtpSocket reconnects, and toSmtpClientError gives the error the
 * queued mails finish with.
 */
#include "email_kit/impl/smtp_socket_error.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

// Any explicit kind is non-null, even NoError; a non-null NoError is still recoverable and maps to
// SmtpClientError::NoError.
SmtpSocketError::SmtpSocketError(int kind)
    : m_isNull(false)
    , m_kind(kind)
{
}

SmtpSocketError SmtpSocketError::fromSocketError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::OperationError:
    case QAbstractSocket::TemporaryError:
        return SmtpSocketError(NetworkError);
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return SmtpSocketError(EncryptionError);
    case QAbstractSocket::UnknownSocketError:
        // A null result counts as no failure, so the socket reconnects.
        return SmtpSocketError();
    default:
        return SmtpSocketError(OtherSocketError);
    }
}

bool SmtpSocketError::isRecoverable() const
{
    // For example TimeoutError is non-null with kind 6 and not recoverable, so the session is not
    // retried.
    return m_isNull || m_kind == NoError || m_kind == NetworkError;
}

SmtpClientError SmtpSocketError::toSmtpClientError() const
{
    if (m_isNull)
        return SmtpClientError::NoError;
    switch (m_kind) {
    case NoError:
        return SmtpClientError::NoError;
    case NetworkError:
    case EncryptionError:
    case TimeoutError:
        return SmtpClientError::ConnectionError;
    case ServerReplyError:
        return SmtpClientError::SmtpServerError;
    case AuthenticationError:
        return SmtpClientError::AuthError;
    // Covers OtherSocketError and any kind outside the enum.
    default:
        return SmtpClientError::InconsistentStateError;
    }
}

QString SmtpSocketError::toString() const
{
    DebugStringBuilder builder(QStringLiteral("SmtpSocketError"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_kind"), QString::number(m_kind));
    return builder.toString();
}
