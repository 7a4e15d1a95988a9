// Frame data as it arrives from the control server: decode, print, and check
// that what was read encodes to bytes that read back the same.
#include "kestro_server_control_executor/control_protocol/network_message.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const std::unique_ptr<kestro_server_control_protocol::NetworkMessage> message =
        kestro_server_control_protocol::NetworkMessage::createFromByteArray(input);
    if (!message)
        return 0;
    if (message->isNull())
        std::abort();
    const QString text = message->toString();

    const QByteArray bytes = message->toByteArray();
    const std::unique_ptr<kestro_server_control_protocol::NetworkMessage> again =
        kestro_server_control_protocol::NetworkMessage::createFromByteArray(bytes);
    if (!again || again->type() != message->type() || again->toByteArray() != bytes || again->toString() != text)
        std::abort();
    return 0;
}
