/*
 * Turns the thread's earliest OpenSSL error into text and clears the rest of the queue.
 */
#include "qtaux/qtaux_network/impl/openssl_error_text.h"

#include <openssl/err.h>

namespace qtaux_network_impl {

QString takeOpenSslErrorText(const QString &whenNone)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return whenNone;
    // ERR_error_string_n cuts the text to fit the 256 bytes and terminates it.
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return QString::fromLatin1(text);
}

} // namespace qtaux_network_impl
