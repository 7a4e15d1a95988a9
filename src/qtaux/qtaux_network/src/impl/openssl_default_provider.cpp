#include "qtaux/qtaux_network/src/impl/openssl_default_provider.h"

#include <QtCore/QDebug>

#include <openssl/provider.h>

#include <atomic>

namespace qtaux_network_impl {

namespace {
// A flag rather than a lock: loading is cheap and the provider stays for the
// process's life; the atomic only keeps two threads from both loading it.
std::atomic_bool g_defaultProviderLoaded{false};
} // namespace

void ensureOpenSslDefaultProviderLoaded()
{
    if (g_defaultProviderLoaded.exchange(true))
        return;
    if (!OSSL_PROVIDER_load(nullptr, "default"))
        qWarning() << "Cannot load the OpenSSL default provider.";
}

} // namespace qtaux_network_impl
