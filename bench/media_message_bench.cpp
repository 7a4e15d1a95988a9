// Reading the high-rate media messages as a socket worker does at frame rate:
// createFromByteArray on the bytes of a screen frame request (245) with a
// 100 KB frame and of a scalable video frame request (163) with a three-layer
// frame of 100 KB in all. Beside each, a memcpy of the same bytes in the same
// run: the floor that reading cannot go below. Bytes per second are reported
// as MB/s of message bytes read.
// Each decode copies the frame out of the arriving bytes (and the SVC frame's
// layers once more), so its footprint comes and goes with every message. Where
// glibc hands freed heap tops back to the system and fresh pages are slow to
// fault in (some VMs), the SVC figure can drop by orders of magnitude after
// the screen frames have run; run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=67108864
// to see the steady state of a long-running process whose heap is warm.
#include "client_server_protocol/media/send_screen_video_frame_request.h"
#include "client_server_protocol/media/transmit_svc_video_frame_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr qsizetype kFrameBytes = 100 * 1024;

QByteArray frameBytes(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 31 % 251);
    return bytes;
}

const QByteArray &screenMessageBytes()
{
    static const QByteArray bytes =
        client_server_protocol::SendScreenVideoFrameRequest(7, 12, frameBytes(kFrameBytes, 'a')).toByteArray(true);
    return bytes;
}

// Three layers of about a sixth, a third and a half of the frame.
const QByteArray &svcMessageBytes()
{
    static const QByteArray bytes = [] {
        const qsizetype sixth = kFrameBytes / 6;
        const SvcVideoFrame frame(42, true,
                                  {SvcVideoFrameLayer(QSize(320, 180), 30, frameBytes(sixth, 'a')),
                                   SvcVideoFrameLayer(QSize(640, 360), 31, frameBytes(2 * sixth, 'b')),
                                   SvcVideoFrameLayer(QSize(1280, 720), 32, frameBytes(kFrameBytes - 3 * sixth, 'c'))},
                                  QSize(1280, 720));
        return client_server_protocol::TransmitSvcVideoFrameRequest(7, frame).toByteArray(true);
    }();
    return bytes;
}

void decode(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        std::unique_ptr<client_server_protocol::NetworkMessage> message(
            client_server_protocol::NetworkMessage::createFromByteArray(bytes));
        if (!message || message->isNull()) {
            state.SkipWithError("message not read");
            return;
        }
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void copy(benchmark::State &state, const QByteArray &bytes)
{
    std::vector<char> target(size_t(bytes.size()));
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DecodeScreenVideoFrameRequest(benchmark::State &state)
{
    decode(state, screenMessageBytes());
}

void BM_MemcpyScreenVideoFrameRequestBytes(benchmark::State &state)
{
    copy(state, screenMessageBytes());
}

void BM_DecodeSvcVideoFrameRequest(benchmark::State &state)
{
    decode(state, svcMessageBytes());
}

void BM_MemcpySvcVideoFrameRequestBytes(benchmark::State &state)
{
    copy(state, svcMessageBytes());
}

} // namespace

BENCHMARK(BM_DecodeScreenVideoFrameRequest);
BENCHMARK(BM_MemcpyScreenVideoFrameRequestBytes);
BENCHMARK(BM_DecodeSvcVideoFrameRequest);
BENCHMARK(BM_MemcpySvcVideoFrameRequestBytes);
BENCHMARK_MAIN();
