#include "http_request_processor/impl/websockets/web_socket_frame_reader.h"

namespace http_request_processor_impl {

namespace web_socket_frame_reader_util {

constexpr int kContinuation = 0x0;
constexpr int kText = 0x1;
constexpr int kBinary = 0x2;
constexpr int kClose = 0x8;
constexpr int kPing = 0x9;
constexpr int kPong = 0xA;
constexpr quint64 kMaxControlPayload = 125;

bool isValidCloseCode(int code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}

} // namespace web_socket_frame_reader_util

WebSocketFrameReader::WebSocketFrameReader(qint64 maxMessageSize)
    : m_maxMessageSize(maxMessageSize)
{
}

QList<WebSocketFrameReader::Frame> WebSocketFrameReader::read(const char *data, qint64 size)
{
    QList<Frame> frames;
    qint64 pos = 0;
    while (!m_ended && (pos < size || (m_state == State::Payload && m_payloadLeft == 0))) {
        if (m_state == State::Header) {
            // At most 14 header bytes are ever held.
            m_header.append(data[pos++]);
            parseHeader(&frames);
            continue;
        }
        const qint64 count = qint64(qMin<quint64>(m_payloadLeft, quint64(size - pos)));
        if (m_opcode >= web_socket_frame_reader_util::kClose) {
            for (qint64 i = 0; i < count; ++i) {
                m_controlPayload.append(char(data[pos + i] ^ m_mask[(m_payloadRead + quint64(i)) % 4]));
            }
        }
        pos += count;
        m_payloadRead += quint64(count);
        m_payloadLeft -= quint64(count);
        if (m_payloadLeft == 0) {
            finishFrame(&frames);
        }
    }
    return frames;
}

void WebSocketFrameReader::parseHeader(QList<Frame> *frames)
{
    using namespace web_socket_frame_reader_util;
    if (m_header.size() < 2) {
        return;
    }
    const uchar first = uchar(m_header.at(0));
    const uchar second = uchar(m_header.at(1));
    const int lengthBytes = (second & 0x7f) == 126 ? 2 : (second & 0x7f) == 127 ? 8 : 0;
    if (m_header.size() == 2) {
        m_fin = (first & 0x80) != 0;
        m_opcode = first & 0x0f;
        if ((first & 0x70) != 0) {
            return fail(frames, 1002, "Reserved bits set");
        }
        if (m_opcode != kContinuation && m_opcode != kText && m_opcode != kBinary && m_opcode != kClose
            && m_opcode != kPing && m_opcode != kPong) {
            return fail(frames, 1002, "Reserved opcode");
        }
        // A client masks every frame it sends.
        if ((second & 0x80) == 0) {
            return fail(frames, 1002, "Unmasked frame");
        }
        if (m_opcode >= kClose && (!m_fin || (second & 0x7f) > kMaxControlPayload)) {
            return fail(frames, 1002, "Bad control frame");
        }
        if (m_opcode == kContinuation && !m_inMessage) {
            return fail(frames, 1002, "Continuation without a message");
        }
        if ((m_opcode == kText || m_opcode == kBinary) && m_inMessage) {
            return fail(frames, 1002, "New message inside a message");
        }
    }
    if (m_header.size() < 2 + lengthBytes + 4) {
        return;
    }
    quint64 length = second & 0x7f;
    if (lengthBytes > 0) {
        length = 0;
        for (int i = 0; i < lengthBytes; ++i) {
            length = (length << 8) | uchar(m_header.at(2 + i));
        }
        if (length >> 63) {
            return fail(frames, 1002, "Bad payload length");
        }
    }
    for (int i = 0; i < 4; ++i) {
        m_mask[i] = m_header.at(2 + lengthBytes + i);
    }
    m_header.clear();
    if (m_opcode < kClose) {
        m_inMessage = !m_fin;
        m_messageSize = (m_opcode == kContinuation ? m_messageSize : 0) + length;
        if (m_messageSize > quint64(m_maxMessageSize)) {
            return fail(frames, 1009, "Message too big");
        }
    }
    m_payloadLeft = length;
    m_payloadRead = 0;
    m_controlPayload.clear();
    m_state = State::Payload;
}

void WebSocketFrameReader::finishFrame(QList<Frame> *frames)
{
    using namespace web_socket_frame_reader_util;
    m_state = State::Header;
    Frame frame;
    switch (m_opcode) {
    case kPing:
        frame.kind = Kind::Ping;
        frame.payload = m_controlPayload;
        break;
    case kPong:
        frame.kind = Kind::Pong;
        frame.payload = m_controlPayload;
        break;
    case kClose:
        if (m_controlPayload.size() == 1) {
            return fail(frames, 1002, "Bad close frame");
        }
        frame.kind = Kind::Close;
        frame.closeCode = 1005;
        if (m_controlPayload.size() >= 2) {
            frame.closeCode = (uchar(m_controlPayload.at(0)) << 8) | uchar(m_controlPayload.at(1));
            if (!isValidCloseCode(frame.closeCode)) {
                return fail(frames, 1002, "Bad close code");
            }
            frame.reason = m_controlPayload.mid(2);
        }
        m_ended = true;
        break;
    default:
        // Data the stream has no use for.
        return;
    }
    frames->append(frame);
}

void WebSocketFrameReader::fail(QList<Frame> *frames, int code, const char *reason)
{
    m_ended = true;
    Frame frame;
    frame.kind = Kind::Failure;
    frame.closeCode = code;
    frame.reason = reason;
    frames->append(frame);
}

} // namespace http_request_processor_impl
