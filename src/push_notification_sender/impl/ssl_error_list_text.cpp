/*
 * Formats a list of TLS errors into one log line, naming each error by its enumerator through Qt's
 * meta-object data.
 */
#include "push_notification_sender/impl/ssl_error_list_text.h"

#include <QtCore/QMetaEnum>
#include <QtCore/QStringList>

namespace push_notification_sender_impl {

namespace {

QString sslErrorName(QSslError::SslError error)
{
    const char *key = QMetaEnum::fromType<QSslError::SslError>().valueToKey(error);
    return key ? QString::fromLatin1(key) : QString::number(static_cast<int>(error));
}

} // namespace

QString sslErrorListText(const QList<QSslError> &errors)
{
    QStringList parts;
    parts.reserve(errors.size());
    for (const QSslError &error : errors) {
        parts.append(QStringLiteral("QSslError[error=%1, errorString=%2]")
                         .arg(sslErrorName(error.error()), error.errorString()));
    }
    // An empty list gives "{}".
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace push_notification_sender_impl
