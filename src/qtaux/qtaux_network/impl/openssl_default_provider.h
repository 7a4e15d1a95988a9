#pragma once

namespace qtaux_network_impl {

// Loads OpenSSL's "default" provider into the default library context, once per
// process; later calls do nothing. Shared by the CA loader and the AES cipher.
void ensureOpenSslDefaultProviderLoaded();

} // namespace qtaux_network_impl
