#include "qtaux/qtaux_network/impl/openssl_default_provider.h"

#include <QtCore/QDebug>

#include <openssl/provider.h>

#include <atomic>
#include <cstdlib>

namespace qtaux_network_impl {

namespace {

// A flag rather than a lock: loading is cheap and the provider stays for the
// process's life; the atomic only keeps two threads from both loading it.
std::atomic_bool g_defaultProviderLoaded{false};
OSSL_PROVIDER *g_defaultProvider = nullptr;

// Runs before OpenSSL's own clean-up at exit (which was registered while
// loading), so the provider's reference is given back and its tables freed.
void unloadDefaultProvider()
{
    OSSL_PROVIDER_unload(g_defaultProvider);
    g_defaultProvider = nullptr;
}

} // namespace

void ensureOpenSslDefaultProviderLoaded()
{
    if (g_defaultProviderLoaded.exchange(true))
        return;
    g_defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
    if (!g_defaultProvider) {
        qWarning() << "Cannot load the OpenSSL default provider.";
        return;
    }
    std::atexit(unloadDefaultProvider);
}

} // namespace qtaux_network_impl
