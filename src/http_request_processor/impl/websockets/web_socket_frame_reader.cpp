/*
 * Turns the client's bytes, in whatever pieces they arrive, into the control frames the connection
 * acts on. read drives a two-state machine. In Header it feeds bytes one at a time to parseHeader,
 * which checks the first two bytes, waits for the extended length and mask, charges the allowance
 * and switches to Payload. In Payload it unmasks control bytes, checks text bytes, skips the rest,
 * and calls finishFrame when the frame's last byte is in. fail and a close frame set m_ended, and
 * from then on read returns at once.
 */
#include "http_request_processor/impl/websockets/web_socket_frame_reader.h"

#include "http_request_processor/impl/websockets/web_socket_limits.h"

namespace http_request_processor_impl {

namespace web_socket_frame_reader_util {

// Opcodes as the WebSocket protocol numbers them. Every one from kClose up is a control frame, and
// the comparisons on m_opcode rely on that order.
constexpr int kContinuation = 0x0;
constexpr int kText = 0x1;
constexpr int kBinary = 0x2;
constexpr int kClose = 0x8;
constexpr int kPing = 0x9;
constexpr int kPong = 0xA;
// The protocol's bound on a control payload. It is checked against the 7-bit length, so a control
// frame can never use an extended length.
constexpr quint64 kMaxControlPayload = 125;

// A code outside these ranges in a client's close frame fails with 1002. 1005 is never accepted
// from the wire; finishFrame only reports it when no code was sent.
bool isValidCloseCode(int code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}

} // namespace web_socket_frame_reader_util

WebSocketFrameReader::WebSocketFrameReader(qint64 maxMessageSize, qint64 dataBurstBytes, qint64 dataBytesPerSecond)
    : m_maxMessageSize(maxMessageSize)
    , m_dataBurstBytes(dataBurstBytes)
    , m_dataBytesPerSecond(dataBytesPerSecond)
    , m_dataAllowance(dataBurstBytes)
{
    m_dataClock.start();
}

QList<WebSocketFrameReader::Frame> WebSocketFrameReader::read(const char *data, qint64 size)
{
    QList<Frame> frames;
    qint64 pos = 0;
    // The second condition lets a frame with an empty payload finish even when its header took the
    // last byte of the piece. A 6-byte ping of length 0 ends its header at pos == size, and
    // without this it would wait for more bytes.
    while (!m_ended && (pos < size || (m_state == State::Payload && m_payloadLeft == 0))) {
        if (m_state == State::Header) {
            // At most 14 header bytes are ever held.
            m_header.append(data[pos++]);
            parseHeader(&frames);
            continue;
        }
        // Takes whichever is smaller, what is left of the frame or what is left of the piece. With
        // 100 payload bytes left and 30 in the piece this gives 30, and the next read continues at
        // the new offset.
        const qint64 count = qint64(qMin<quint64>(m_payloadLeft, quint64(size - pos)));
        if (m_opcode >= web_socket_frame_reader_util::kClose) {
            for (qint64 i = 0; i < count; ++i) {
                // The mask index continues from m_payloadRead, so a payload split across reads
                // unmasks correctly: a piece that starts at payload byte 5 uses m_mask[1] first.
                m_controlPayload.append(char(data[pos + i] ^ m_mask[(m_payloadRead + quint64(i)) % 4]));
            }
        } else if (m_isTextMessage && !checkText(data + pos, count)) {
            fail(&frames, 1007, "Text message not in UTF-8");
            break;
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
    // The size of the extended length from the 7-bit field: 126 means 2 more bytes and 127 means 8
    // more. With the 4 mask bytes, a header is therefore 6, 8 or 14 bytes long.
    const int lengthBytes = (second & 0x7f) == 126 ? 2 : (second & 0x7f) == 127 ? 8 : 0;
    // The first two bytes are checked only once, as soon as they arrive, so a bad frame fails
    // before its extended length and mask are waited for.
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
        // A 64-bit length with its top bit set is refused before any of it is used.
        if (length >> 63) {
            return fail(frames, 1002, "Bad payload length");
        }
    }
    for (int i = 0; i < 4; ++i) {
        m_mask[i] = m_header.at(2 + lengthBytes + i);
    }
    // Clearing here is what keeps m_header to one header at most.
    m_header.clear();
    // Pings and pongs are read and pings answered at full speed: they draw on
    // the same allowance as data, so a flood of them ends like a data flood.
    if ((m_opcode == kPing || m_opcode == kPong) && !chargeData(length + quint64(kIncomingWebSocketDataFrameCost))) {
        return fail(frames, 1008, "Too much data for a one-way stream");
    }
    // Data frames only. A continuation's length is added to the message so far, so with a limit of
    // 65536 a 40000-byte text followed by a 30000-byte continuation fails with 1009 at the
    // continuation's header.
    if (m_opcode < kClose) {
        m_inMessage = !m_fin;
        m_messageSize = (m_opcode == kContinuation ? m_messageSize : 0) + length;
        if (m_messageSize > quint64(m_maxMessageSize)) {
            return fail(frames, 1009, "Message too big");
        }
        if (!chargeData(length + quint64(kIncomingWebSocketDataFrameCost))) {
            return fail(frames, 1008, "Too much data for a one-way stream");
        }
        // A new message resets the UTF-8 state; a continuation keeps it, so a character split
        // across two frames is still checked as a whole.
        if (m_opcode != kContinuation) {
            m_isTextMessage = m_opcode == kText;
            m_textBytesNeeded = 0;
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
    // The state goes back to Header first, and a failure below leaves the reader ended anyway.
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
        // A close payload is either empty or starts with a 2-byte code, so a single byte can never
        // be valid.
        if (m_controlPayload.size() == 1) {
            return fail(frames, 1002, "Bad close frame");
        }
        frame.kind = Kind::Close;
        frame.closeCode = 1005;
        if (m_controlPayload.size() >= 2) {
            // Big-endian order: the bytes 0x03 0xE8 give 1000.
            frame.closeCode = (uchar(m_controlPayload.at(0)) << 8) | uchar(m_controlPayload.at(1));
            if (!isValidCloseCode(frame.closeCode)) {
                return fail(frames, 1002, "Bad close code");
            }
            frame.reason = m_controlPayload.mid(2);
        }
        // Unlike a failure, a close is still appended below; it just stops any further reading.
        m_ended = true;
        break;
    default:
        // Data the stream has no use for; a text message must still end on a whole character.
        if (m_fin && m_isTextMessage && m_textBytesNeeded != 0) {
            return fail(frames, 1007, "Text message not in UTF-8");
        }
        return;
    }
    frames->append(frame);
}

bool WebSocketFrameReader::chargeData(quint64 cost)
{
    const qint64 nowMs = m_dataClock.elapsed();
    // Integer arithmetic: at 4096 bytes a second, 250 ms since the last refill adds 1024, capped
    // at the burst size.
    const qint64 refill = (nowMs - m_dataRefilledMs) * m_dataBytesPerSecond / 1000;
    // Frames close together leave the clock where it was, so that their time still adds up.
    if (refill > 0) {
        m_dataAllowance = qMin(m_dataBurstBytes, m_dataAllowance + refill);
        m_dataRefilledMs = nowMs;
    }
    // A cost larger than what is left fails as a whole, and nothing is taken from the allowance.
    if (cost > quint64(m_dataAllowance)) {
        return false;
    }
    m_dataAllowance -= qint64(cost);
    return true;
}

bool WebSocketFrameReader::checkText(const char *data, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        const uchar byte = uchar(data[i] ^ m_mask[(m_payloadRead + quint64(i)) % 4]);
        if (m_textBytesNeeded > 0) {
            // A continuation byte must fall in the range set by its lead byte. After the first
            // one, the range goes back to 0x80 to 0xBF.
            if (byte < m_textNextMin || byte > m_textNextMax) {
                return false;
            }
            --m_textBytesNeeded;
            m_textNextMin = 0x80;
            m_textNextMax = 0xbf;
            continue;
        }
        if (byte < 0x80) {
            continue;
        }
        // The ranges rule out overlong forms, surrogates and code points past U+10FFFF.
        if (byte >= 0xc2 && byte <= 0xdf) {
            m_textBytesNeeded = 1;
        } else if (byte >= 0xe0 && byte <= 0xef) {
            m_textBytesNeeded = 2;
            m_textNextMin = byte == 0xe0 ? 0xa0 : 0x80;
            m_textNextMax = byte == 0xed ? 0x9f : 0xbf;
        } else if (byte >= 0xf0 && byte <= 0xf4) {
            m_textBytesNeeded = 3;
            m_textNextMin = byte == 0xf0 ? 0x90 : 0x80;
            m_textNextMax = byte == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
    }
    return true;
}

void WebSocketFrameReader::fail(QList<Frame> *frames, int code, const char *reason)
{
    // Setting m_ended stops read's loop before another byte is taken, so the bytes after the fault
    // are never looked at.
    m_ended = true;
    Frame frame;
    frame.kind = Kind::Failure;
    frame.closeCode = code;
    frame.reason = reason;
    frames->append(frame);
}

} // namespace http_request_processor_impl
