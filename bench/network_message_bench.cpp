// Sending one message to 1,000 recipients: a clone per recipient, each encoded
// by its socket worker. Beside each figure, one encoding of a fresh message of
// the same size: with the shared payload and the shared encoded bytes, 1,000
// recipients should cost little more than that one encoding.
// Compression allocates zlib's state each time; where fresh pages are slow to
// fault in (some VMs), run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=67108864
// to see the steady state of a long-running process whose heap is warm.
#include "client_server_protocol/core/server_error_event.h"

#include <QtCore/QString>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRecipients = 1000;

// A text that compresses about as well as message text does. The small one
// (1,000 characters) is still above the size from which messages are compressed.
QString payloadOfSize(qsizetype bytes)
{
    QString text;
    text.reserve(bytes);
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("word%1 ").arg(i * 7919 % 4099);
    text.truncate(bytes);
    return text;
}

const QString &payload(qsizetype bytes)
{
    static const QString small = payloadOfSize(1000);
    static const QString large = payloadOfSize(8 * 1024 * 1024);
    return bytes <= 1000 ? small : large;
}

// Baseline: build and encode one message.
void BM_EncodeOnce(benchmark::State &state)
{
    const QString &text = payload(state.range(0));
    const bool allowCompression = state.range(1) != 0;
    for (auto _ : state) {
        const client_server_protocol::ServerErrorEvent event(text);
        benchmark::DoNotOptimize(event.toByteArray(allowCompression));
    }
}

// Build one message, then clone, encode and delete it once per recipient.
void BM_CloneAndEncodeForRecipients(benchmark::State &state)
{
    const QString &text = payload(state.range(0));
    const bool allowCompression = state.range(1) != 0;
    {
        const client_server_protocol::ServerErrorEvent event(text);
        const std::unique_ptr<client_server_protocol::NetworkMessage> copy(event.clone());
        const auto &copied = static_cast<const client_server_protocol::ServerErrorEvent &>(*copy);
        if (copied.explanation().constData() != text.constData()) {
            state.SkipWithError("a clone copied the payload");
            return;
        }
    }
    for (auto _ : state) {
        const client_server_protocol::ServerErrorEvent event(text);
        for (int i = 0; i < kRecipients; ++i) {
            const std::unique_ptr<client_server_protocol::NetworkMessage> copy(event.clone());
            benchmark::DoNotOptimize(copy->toByteArray(allowCompression));
        }
    }
    state.counters["recipients"] = kRecipients;
}

// Arguments: payload bytes, compression allowed.
void recipientArgs(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"payload", "compress"});
    for (qint64 bytes : {1000, 8 * 1024 * 1024})
        for (int compress : {0, 1})
            bench->Args({bytes, compress});
    bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_EncodeOnce)->Apply(recipientArgs);
BENCHMARK(BM_CloneAndEncodeForRecipients)->Apply(recipientArgs);

} // namespace

BENCHMARK_MAIN();
