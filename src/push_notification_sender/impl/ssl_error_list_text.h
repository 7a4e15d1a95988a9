#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QSslError>

namespace push_notification_sender_impl {

// "{QSslError[error=<enumerator name>, errorString=<text>], ...}"; an error
// number without an enumerator is written in decimal.
QString sslErrorListText(const QList<QSslError> &errors);

} // namespace push_notification_sender_impl
