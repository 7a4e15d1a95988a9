// Decrypts arbitrary datagrams (as the UDP path does with what the network
// sends) and checks that encryption round-trips whatever it is given.
#include "qtaux/qtaux_network/aes_crypt.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {
void ignoreMessages(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(ignoreMessages), true);
    Q_UNUSED(quiet);
    static AesCrypt crypt;
    static const QByteArray key(32, '\x5a');

    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray plain = crypt.decrypt(input, key);
    if (size >= 16 && plain.size() != qsizetype(size) - 16)
        std::abort();
    if (size < 16 && !plain.isEmpty())
        std::abort();

    if (size > 0 && crypt.decrypt(crypt.encrypt(input, key), key) != input)
        std::abort();
    return 0;
}
