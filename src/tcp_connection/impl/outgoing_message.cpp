#include "tcp_connection/impl/outgoing_message.h"

#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QtEndian>

#include <utility>

namespace tcp_connection_impl {

OutgoingMessage::OutgoingMessage(std::shared_ptr<const client_server_protocol::NetworkMessage> networkMessage)
    : m_networkMessage(std::move(networkMessage))
{
}

OutgoingMessage::~OutgoingMessage()
{
    m_holders->fetch_sub(1);
}

const QByteArray &OutgoingMessage::frame(bool allowCompression) const
{
    const auto plainFrame = [this]() -> const QByteArray & {
        std::call_once(m_plainOnce,
                       [this] { m_plainFrame = DataFrame(m_networkMessage->toByteArray(false)).toByteArray(); });
        return m_plainFrame;
    };
    if (!allowCompression) {
        return plainFrame();
    }
    std::call_once(m_compressedOnce, [&] {
        // A message whose compressed form was made beforehand never builds
        // its plain form here. Most others are too small or not of a
        // compressible type: then the plain bytes, framed once.
        const QByteArray bytes = m_networkMessage->toByteArray(true);
        m_compressedFrame = isCompressedForm(bytes) ? DataFrame(bytes).toByteArray() : plainFrame();
    });
    return m_compressedFrame;
}

bool OutgoingMessage::isCompressedForm(const QByteArray &bytes)
{
    return bytes.size() >= 2
        && qFromLittleEndian<quint16>(bytes.constData())
        == quint16(client_server_protocol::NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);
}

} // namespace tcp_connection_impl
