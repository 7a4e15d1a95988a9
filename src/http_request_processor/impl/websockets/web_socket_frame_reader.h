#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QtGlobal>

namespace http_request_processor_impl {

// Reads the frames a client sends on the event stream, which has no use for
// their data: data frames are checked and passed over piece by piece as they
// arrive, never held; only control frames (at most 125 bytes) are kept whole.
// A frame that breaks the protocol (unmasked, reserved bits or opcode, a
// control frame fragmented or over 125 bytes, a continuation out of place, a
// close frame with a bad code) ends reading with 1002, a message over the
// size limit with 1009, a text message that is not UTF-8 with 1007 (as soon
// as a byte shows it), and data, ping and pong frames beyond the allowance
// with 1008: each costs its payload and kIncomingWebSocketDataFrameCost,
// charged when its header is read, from an allowance of burstBytes refilled at
// bytesPerSecond. A close frame costs nothing: it ends the reading.
// Incremental: the bytes may come in any pieces.
class WebSocketFrameReader
{
public:
    enum class Kind { Ping, Pong, Close, Failure };

    struct Frame
    {
        Kind kind = Kind::Ping;
        // The unmasked payload of a ping or pong.
        QByteArray payload;
        // A close frame's code (1005 when it names none); the code a failure closes with.
        int closeCode = 0;
        QByteArray reason;
    };

    WebSocketFrameReader(qint64 maxMessageSize, qint64 dataBurstBytes, qint64 dataBytesPerSecond);

    // Reads the bytes and returns the control frames they complete, in
    // order; after a Close or a Failure nothing more is read.
    QList<Frame> read(const char *data, qint64 size);
    bool hasEnded() const { return m_ended; }

private:
    enum class State { Header, Payload };

    // Takes one frame header from the front of m_header when it is whole.
    void parseHeader(QList<Frame> *frames);
    void finishFrame(QList<Frame> *frames);
    void fail(QList<Frame> *frames, int code, const char *reason);
    // Takes the cost from the allowance; false when it is not there.
    bool chargeData(quint64 cost);
    // Checks the unmasked bytes of a text message; false at the first that cannot be UTF-8.
    bool checkText(const char *data, qint64 size);

    const qint64 m_maxMessageSize;
    State m_state = State::Header;
    QByteArray m_header;
    bool m_fin = false;
    int m_opcode = 0;
    quint64 m_payloadLeft = 0;
    quint64 m_payloadRead = 0;
    char m_mask[4] = {0, 0, 0, 0};
    QByteArray m_controlPayload;
    bool m_inMessage = false;
    quint64 m_messageSize = 0;
    bool m_isTextMessage = false;
    // Continuation bytes the current character still needs, and the range of the next one.
    int m_textBytesNeeded = 0;
    uchar m_textNextMin = 0x80;
    uchar m_textNextMax = 0xbf;
    const qint64 m_dataBurstBytes;
    const qint64 m_dataBytesPerSecond;
    qint64 m_dataAllowance;
    qint64 m_dataRefilledMs = 0;
    QElapsedTimer m_dataClock;
    bool m_ended = false;
};

} // namespace http_request_processor_impl
