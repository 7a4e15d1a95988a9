// Reads arbitrary bytes the way the audio relay reads a UDP datagram: the
// outer list (hash, encrypted block), the block decrypted with a session key,
// the inner list (session id, message) and the message itself. The input is
// also read directly as an inner list, so that the seeds reach the message
// decoder without the cipher in the way.
#include "client_server_protocol/core/network_message.h"
#include "qtaux/qtaux_network/aes_crypt.h"
#include "udp_datagram_processor/impl/udp_datagram_codec.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void udpDatagramFuzzIgnoreMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

void udpDatagramFuzzReadInner(const QByteArray &plain)
{
    namespace codec = udp_datagram_processor_impl::udp_datagram_codec;
    QByteArray userSessionId;
    QByteArray serializedMessage;
    if (!codec::readSessionPayload(plain, &userSessionId, &serializedMessage)) {
        return;
    }
    const std::unique_ptr<client_server_protocol::NetworkMessage> message(
        client_server_protocol::NetworkMessage::createFromByteArray(serializedMessage));
    if (message) {
        (void)message->toByteArray(false);
    }
    // What the relay writes back must read back the same.
    QByteArray readId;
    QByteArray readMessage;
    if (!codec::readSessionPayload(codec::writeSessionPayload(userSessionId, serializedMessage), &readId,
                                   &readMessage)
        || readId != userSessionId || readMessage != serializedMessage) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(udpDatagramFuzzIgnoreMessages), true);
    Q_UNUSED(quiet);
    static AesCrypt crypt;
    static const QByteArray key(32, '\x5a');

    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray hash;
    QByteArray block;
    if (udp_datagram_processor_impl::udp_datagram_codec::readClientDatagram(input, &hash, &block)) {
        udpDatagramFuzzReadInner(crypt.decrypt(block, key));
    }
    udpDatagramFuzzReadInner(input);
    return 0;
}
