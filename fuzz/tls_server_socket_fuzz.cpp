// Bytes a client sends to the TLS port before it has proved anything: a
// server socket takes them over a socket pair, in pieces whose size the first
// input byte chooses, then sees the peer close. Whatever the bytes, the
// connection must end, reported once, without touching freed memory.
#include "qtaux/qtaux_network/tls_server_context.h"
#include "qtaux/qtaux_network/tls_server_socket.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// A throw-away P-256 pair: quick to load, and the handshake code is the same
// as with the server's RSA key.
const char kCertificatePem[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBdjCCARugAwIBAgIUNSVVB2qH3ly3r5UizVp7B5rMvsAwCgYIKoZIzj0EAwIw\n"
    "DzENMAsGA1UEAwwEZnV6ejAgFw0yNjEyMTIxNzE0MDJaGA8yMTI2MTExODE3MTQw\n"
    "MlowDzENMAsGA1UEAwwEZnV6ejBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABAsm\n"
    "mbOP7n34s63ECP7/xmFkdczEQkrkXWLbjiQwa5iOzh/YeGvsUeF6jIbBusPscFy+\n"
    "jfEyrXBbD5KA5UUSaEGjUzBRMB0GA1UdDgQWBBTsaessiLEZic4o+qy1N9pgZVtS\n"
    "zTAfBgNVHSMEGDAWgBTsaessiLEZic4o+qy1N9pgZVtSzTAPBgNVHRMBAf8EBTAD\n"
    "AQH/MAoGCCqGSM49BAMCA0kAMEYCIQCGjQed7caN+iA7z5XjBDpMKgpo3aNvIwD1\n"
    "gH4AFwWPNQIhAPR0LV2YlH14q7TdBQxQQB8VWnUn79HnhJRGATNsm5F7\n"
    "-----END CERTIFICATE-----\n";
const char kKeyPem[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgax1fiJ8IFQTVUtic\n"
    "EJ3/S7QvNdTMHTy7MmetxJkCRR2hRANCAAQLJpmzj+59+LOtxAj+/8ZhZHXMxEJK\n"
    "5F1i244kMGuYjs4f2Hhr7FHheoyGwbrD7HBcvo3xMq1wWw+SgOVFEmhB\n"
    "-----END PRIVATE KEY-----\n";

std::shared_ptr<const TlsServerContext> fuzzContext()
{
    static const std::shared_ptr<const TlsServerContext> context = TlsServerContext::create(
        QSslCertificate(QByteArray(kCertificatePem)), QSslKey(QByteArray(kKeyPem), QSsl::Ec));
    if (!context)
        std::abort();
    return context;
}

// Drains what the server sent, so its writes never stall.
void drain(int descriptor)
{
    char sink[4096];
    while (::recv(descriptor, sink, sizeof(sink), MSG_DONTWAIT) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "tls_server_socket_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = (qInstallMessageHandler(silence), new QCoreApplication(argc, argv));
    (void)app;
    if (size == 0 || size > 65536)
        return 0;

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        std::abort();
    int ended = 0;
    {
        TlsServerSocket socket(fuzzContext());
        QObject::connect(&socket, &QAbstractSocket::disconnected, [&ended] { ++ended; });
        if (!socket.setSocketDescriptor(pair[0]))
            std::abort();
        socket.startServerEncryption();

        const size_t pieceSize = 1 + data[0] % 97;
        for (size_t offset = 1; offset < size; offset += pieceSize) {
            const size_t count = std::min(pieceSize, size - offset);
            // The server may have closed its end already.
            if (::send(pair[1], data + offset, count, MSG_NOSIGNAL) != ssize_t(count))
                break;
            QCoreApplication::processEvents();
            drain(pair[1]);
        }
        ::shutdown(pair[1], SHUT_WR);
        const QDeadlineTimer deadline(5000);
        while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            drain(pair[1]);
        }
        if (socket.state() != QAbstractSocket::UnconnectedState || ended != 1 || socket.isEncrypted())
            std::abort();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::close(pair[1]);
    return 0;
}
