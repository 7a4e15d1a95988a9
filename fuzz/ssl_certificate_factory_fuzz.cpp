// Reads stored certificate and key texts. The input is the certificate PEM,
// a NUL byte, the private key PEM, a NUL byte and the pass phrase.
#include "qtaux/qtaux_network/ssl_certificate_factory.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <cstdint>
#include <cstdlib>

namespace {
// Qt's TLS backend warns once that there is no application object; the
// factory itself logs nothing.
void ignoreMessages(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(ignoreMessages), true);
    Q_UNUSED(quiet);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    const QByteArray certificate = parts.value(0);
    const QByteArray key = parts.value(1);
    const QByteArray passPhrase = parts.value(2);

    QStringList errors;
    const SslCertificateAndKey result = SslCertificateFactory::createFromPem(certificate, key, passPhrase, &errors);
    // A failure always says why; a success has both parts and no error.
    if (result.isNull() == errors.isEmpty())
        std::abort();
    if (!result.isNull() && (result.certificate().isNull() || result.key().isNull()))
        std::abort();
    return 0;
}
