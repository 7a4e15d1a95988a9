#pragma once

#include <QtCore/QString>

namespace qtaux_network_impl {

// The first queued OpenSSL error of this thread as text, or whenNone when the
// queue is empty; empties the queue for the thread's next OpenSSL call.
QString takeOpenSslErrorText(const QString &whenNone);

} // namespace qtaux_network_impl
