// A chunked request body decoded from an in-memory device. The first input
// byte chooses the size of the pieces the rest arrives in (low six bits) and
// the body's cap (top two bits). Reading whole and in pieces must agree with
// each other and with a plain decoder of the whole input written here: the
// same body, the same bytes left for the next request, the same refusal (the
// bounds on extensions and on the number of chunks included); no body passes
// its cap.
#include "web_server_kit/http_server_core/impl/http_content_chunked_body_reader.h"

#include "feed_device.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using http_server_core_impl::HttpContentChunkedBodyReader;

enum class State { Waiting, Done, Refused };

struct Outcome
{
    State state = State::Waiting;
    QByteArray body;
    // Done: what stays for the next request.
    QByteArray rest;

    bool operator==(const Outcome &other) const
    {
        return state == other.state && (state != State::Done || (body == other.body && rest == other.rest));
    }
};

Outcome decodeWithReader(const QByteArray &stream, qsizetype pieceSize, qint64 cap)
{
    FeedDevice device;
    HttpContentChunkedBodyReader reader(cap);
    Outcome outcome;
    qsizetype fed = 0;
    while (fed < stream.size()) {
        device.feed(stream.mid(fed, pieceSize));
        fed += qMin(pieceSize, stream.size() - fed);
        if (reader.readFrom(&device) != HttpContentReadResult::Continue) {
            outcome.state = State::Refused;
            return outcome;
        }
        if (reader.body().size() > cap)
            std::abort();
        if (reader.isFinished())
            break;
    }
    if (reader.isFinished()) {
        outcome.state = State::Done;
        outcome.body = reader.body();
        outcome.rest = device.pending() + stream.mid(fed);
    }
    return outcome;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The plain decoder: the same rules over the whole input at once.
Outcome decodeWhole(const QByteArray &in, qint64 cap)
{
    constexpr qsizetype kMaxLine = HttpContentChunkedBodyReader::kMaxControlLineLength;
    Outcome outcome;
    qsizetype pos = 0;
    // 1: a whole line at pos into *line; 0: more bytes needed; -1: refused.
    auto takeLine = [&](QByteArray *line) {
        const qsizetype end = in.indexOf('\n', pos);
        if (end < 0)
            return in.size() - pos >= kMaxLine ? -1 : 0;
        if (end - pos + 1 > kMaxLine)
            return -1;
        *line = in.mid(pos, end - pos + 1);
        pos = end + 1;
        return line->endsWith("\r\n") ? 1 : -1;
    };
    qint64 extensionBytes = 0;
    qint64 chunkCount = 0;
    for (;;) {
        QByteArray line;
        const int got = takeLine(&line);
        if (got <= 0) {
            outcome.state = got == 0 ? State::Waiting : State::Refused;
            return outcome;
        }
        qsizetype i = 0;
        qint64 size = 0;
        // A size line needs a digit: white space alone is no size.
        qsizetype digits = 0;
        while (i < line.size() - 2 && hexValue(line.at(i)) >= 0) {
            ++digits;
            if (size > cap) {
                outcome.state = State::Refused;
                return outcome;
            }
            size = size * 16 + hexValue(line.at(i++));
        }
        if (digits > 0)
            extensionBytes += line.size() - 2 - i;
        while (i < line.size() - 2 && (line.at(i) == ' ' || line.at(i) == '\t'))
            ++i;
        if (digits == 0 || extensionBytes > HttpContentChunkedBodyReader::kMaxExtensionBytesPerBody
            || (i < line.size() - 2 && line.at(i) != ';') || size > cap - outcome.body.size()) {
            outcome.state = State::Refused;
            return outcome;
        }
        // Past the free chunks, chunks must carry their average of data.
        if (size > 0
            && ++chunkCount > HttpContentChunkedBodyReader::kFreeChunkCount
                    + outcome.body.size() / HttpContentChunkedBodyReader::kMinAverageChunkBytes) {
            outcome.state = State::Refused;
            return outcome;
        }
        if (size == 0)
            break;
        // A wrong end of the data is only seen once both its bytes are there.
        if (in.size() - pos < size + 2)
            return outcome;
        if (in.mid(pos + size, 2) != "\r\n") {
            outcome.state = State::Refused;
            return outcome;
        }
        outcome.body += in.mid(pos, size);
        pos += size + 2;
    }
    qint64 trailerBytes = 0;
    for (;;) {
        QByteArray line;
        const int got = takeLine(&line);
        if (got <= 0) {
            outcome.state = got == 0 ? State::Waiting : State::Refused;
            return outcome;
        }
        trailerBytes += line.size();
        if (trailerBytes > 32768 || (line != "\r\n" && !line.contains(':'))) {
            outcome.state = State::Refused;
            return outcome;
        }
        if (line == "\r\n")
            break;
    }
    outcome.state = State::Done;
    outcome.rest = in.mid(pos);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static constexpr qint64 kCaps[] = {0, 16, 1024, 1 << 20};
    const qsizetype pieceSize = 1 + data[0] % 64;
    const qint64 cap = kCaps[data[0] >> 6];
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Outcome whole = decodeWithReader(stream, stream.size() + 1, cap);
    const Outcome pieces = decodeWithReader(stream, pieceSize, cap);
    const Outcome plain = decodeWhole(stream, cap);
    if (!(whole == pieces) || !(whole == plain))
        std::abort();
    return 0;
}
