#include "tcp_connection/impl/outgoing_message.h"

#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <utility>

namespace tcp_connection_impl {

OutgoingMessage::OutgoingMessage(std::shared_ptr<const client_server_protocol::NetworkMessage> networkMessage)
    : m_networkMessage(std::move(networkMessage))
{
}

const QByteArray &OutgoingMessage::frame(bool allowCompression) const
{
    std::call_once(m_plainOnce, [this] { m_plainFrame = DataFrame(m_networkMessage->toByteArray(false)).toByteArray(); });
    if (!allowCompression) {
        return m_plainFrame;
    }
    std::call_once(m_compressedOnce, [this] {
        const QByteArray plain = m_networkMessage->toByteArray(false);
        const QByteArray compressed = m_networkMessage->toByteArray(true);
        // Most messages are too small or not of a compressible type: the
        // same bytes, framed once.
        m_compressedFrame = compressed.constData() == plain.constData() && compressed.size() == plain.size()
            ? m_plainFrame
            : DataFrame(compressed).toByteArray();
    });
    return m_compressedFrame;
}

} // namespace tcp_connection_impl
