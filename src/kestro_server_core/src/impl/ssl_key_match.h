#pragma once

class QSslCertificate;
class QSslKey;

namespace ssl_certificate_manager_impl {

// True when key is the private key of certificate's public key; false when
// either is null or they do not belong together.
bool isPrivateKeyOfCertificate(const QSslCertificate &certificate, const QSslKey &key);

} // namespace ssl_certificate_manager_impl
