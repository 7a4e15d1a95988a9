#include "tcp_connection/impl/outgoing_message.h"

#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QtEndian>

#include <utility>

namespace tcp_connection_impl {

namespace outgoing_message_fan_out {

std::atomic<qint64> &bytes()
{
    static std::atomic<qint64> held{0};
    return held;
}

} // namespace outgoing_message_fan_out

void FrameHolders::release()
{
    if (m_count.fetch_sub(1) == 1) {
        outgoing_message_fan_out::bytes().fetch_sub(m_fanOutBytes.exchange(0));
    }
}

void FrameHolders::addFanOutBytes(qint64 bytes)
{
    m_fanOutBytes.fetch_add(bytes);
    outgoing_message_fan_out::bytes().fetch_add(bytes);
}

OutgoingMessage::OutgoingMessage(std::shared_ptr<const client_server_protocol::NetworkMessage> networkMessage)
    : m_networkMessage(std::move(networkMessage))
{
}

OutgoingMessage::~OutgoingMessage()
{
    outgoing_message_fan_out::bytes().fetch_sub(m_fanOutCopyBytes.load());
    m_holders->release();
}

qint64 OutgoingMessage::fanOutBytes()
{
    return outgoing_message_fan_out::bytes().load();
}

void OutgoingMessage::countFanOut(qint64 frameBytes, qint64 copyBytes) const
{
    if (m_recipientCount.load() < 2) {
        return;
    }
    m_holders->addFanOutBytes(frameBytes);
    m_fanOutCopyBytes.fetch_add(copyBytes);
    outgoing_message_fan_out::bytes().fetch_add(copyBytes);
}

const QByteArray &OutgoingMessage::frame(bool allowCompression) const
{
    const auto plainFrame = [this]() -> const QByteArray & {
        std::call_once(m_plainOnce, [this] {
            const QByteArray bytes = m_networkMessage->toByteArray(false);
            m_plainFrame = DataFrame(bytes).toByteArray();
            // The message keeps its encoded bytes, and its fields hold at
            // most twice as many (a text's UTF-8 byte is at most one UTF-16
            // unit).
            countFanOut(m_plainFrame.size(), 3 * bytes.size());
        });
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
        if (!isCompressedForm(bytes)) {
            m_compressedFrame = plainFrame();
            return;
        }
        m_compressedFrame = DataFrame(bytes).toByteArray();
        // The message keeps the compressed bytes too.
        countFanOut(m_compressedFrame.size(), bytes.size());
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
